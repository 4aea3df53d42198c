/*
 * Opens a clicked link: targets ending in ".pdf" are downloaded into the resources cache folder
 * with DownloadItem and then opened by the shell, any other target goes straight to the shell.
 * OpenLink returns 1 or -1 and reports failures through *code, either a ShellExecute result or one
 * of the kLink codes. ClickLink turns a failure into one message box, with ShellErrorText giving
 * the text for the code.
 */
#include "content/open_link.h"

#include <cstdio>

#include "content/item_download.h"
#include "platform/files.h"
#include "platform/shell.h"
#include "ui/host.h"

namespace vx::content {

bool IsDocumentTarget(const std::string& target) {
    if (target.size() < 4) {
        return false;
    }
    // Example: "Guide.PDF" gives the tail ".pdf" and counts as a document; "a.pdf?x=1" does not.
    std::string tail = target.substr(target.size() - 4);
    for (char& c : tail) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return tail == ".pdf";
}

int OpenLink(ui::Host& host, const std::string& appFolder, const std::string& target,
             const std::string& text, int* code) {
    *code = 0;
    if (!IsDocumentTarget(target)) {
        const int result = platform::ShellExecute("open", target, "", "", platform::kSwShow);
        // ShellExecute results above 32 mean success; lower values are its error codes and are
        // passed on in *code.
        if (result > 32) {
            return 1;
        }
        *code = result;
        return -1;
    }
    std::string path;
    // The item is, in order: the link text as the name, the target as the url, the resources cache
    // folder, no category, and the parse message.
    const int result = DownloadItem(
        host, {text, target, appFolder + "/" + kResourceDocumentsFolder, "", kResourceParseMessage},
        &path);
    // DownloadItem has already shown the parse message in this case.
    if (result == kItemUnparsable) {
        *code = kLinkUnparsable;
        return -1;
    }
    // Any dialog result other than 1 counts as a failed download.
    if (result != 1) {
        *code = kLinkDownloadFailed;
        return -1;
    }
    // The dialog reported success but the cached file is not there.
    if (!platform::PathExists(path)) {
        host.MessageBox(kResourceMissingMessage, ui::kAppTitle, ui::Buttons::Ok);
        *code = kLinkDocumentMissing;
        return -1;
    }
    const int opened = platform::ShellExecute("open", path, "", "", platform::kSwShow);
    if (opened > 32) {
        return 1;
    }
    *code = opened;
    return -1;
}

std::string ShellErrorText(int code) {
    switch (code) {
        case 0:
            return "The operating system is out\nof memory or resources.";
        case 2:
            return "The specified file was not found.";
        case 3:
            return "The specified path was not found.";
        case 5:
            return "The operating system denied\naccess to the specified file.";
        case 8:
            return "There was not enough memory to complete the operation.";
        case 11:
            return "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image).";
        case 26:
            return "A sharing violation occurred. ";
        case 27:
            return "The filename association is\nincomplete or invalid.";
        case 28:
            return "The DDE transaction could not\nbe completed because the request timed out.";
        case 29:
            return "The DDE transaction failed.";
        case 30:
            return "The DDE transaction could not\nbe completed because other DDE "
                   "transactions\nwere being processed.";
        case 31:
            return "There is no application associated\nwith the given filename extension.";
        case 32:
            return "The specified dynamic-link library was not found.";
        // The link's own codes -1 to -3 land here, for example "Unknown Error (-2) occurred."; 64
        // characters hold the text for any int.
        default: {
            char text[64];
            std::snprintf(text, sizeof text, "Unknown Error (%d) occurred.", code);
            return text;
        }
    }
}

int ClickLink(ui::Host& host, const std::string& appFolder, const std::string& target,
              const std::string& text) {
    int code = 0;
    const int result = OpenLink(host, appFolder, target, text, &code);
    // OpenLink returns only 1 or -1, so this catches every failure; an unparsable url therefore
    // shows the parse message first and then this one.
    if (result <= 0) {
        host.MessageBox(kOpenLinkPrefix + ShellErrorText(code), ui::kAppTitle, ui::Buttons::Ok);
    }
    return result;
}

}  // namespace vx::content
