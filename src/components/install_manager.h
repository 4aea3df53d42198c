#pragma once
// hvInstallManagerBase: a page's ordered list of component records, the
// detection of their statuses, and the operations that install, uninstall,
// download and delete them. A record's index in the list is how pages name
// components. Everything runs on the UI thread; status and progress texts
// are written through the records' page strings as the work goes on.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "components/component_record.h"

namespace vx::ui {
class Host;
}

namespace vx {

// The download cache in the application folder and its sub-folders.
inline constexpr const char* kDownloadCacheFolder = "_VantorixInstallData";

class hvInstallManagerBase {
  public:
    // host shows the dialogs and messages; appFolder is the application
    // folder that holds the download cache.
    hvInstallManagerBase(ui::Host& host, std::string appFolder);
    virtual ~hvInstallManagerBase();
    hvInstallManagerBase(const hvInstallManagerBase&) = delete;
    hvInstallManagerBase& operator=(const hvInstallManagerBase&) = delete;

    // Stores a copy of each record; the caller keeps its own.
    int SetComponents(unsigned count, const ComponentRecord* records);
    int SetComponents(const std::vector<ComponentRecord>& records);
    int RemoveAllComponents();
    // Every record: "Not Installed" when not present, else its evaluated
    // status. 1 when every record ended "Installed", else -1.
    int UpdateStatus();

    unsigned Count() const { return m_nCount; }
    ComponentRecord& Record(unsigned index) { return *m_ppRecords.at(index); }
    const ComponentRecord& Record(unsigned index) const { return *m_ppRecords.at(index); }
    ui::Host& Host() { return m_host; }
    const std::string& AppFolder() const { return m_strAppPath; }

    // ---- operations: 1 success, -1 failure or refusal ----
    // Repair prompt, then the records first..last in order.
    int InstallComponents(int first, int last);
    // Repair prompt, then the five listed records in list order; -1 without
    // a list.
    int InstallComponentSet(const std::array<int, 5>* indexes);
    // The records last down to first.
    int UninstallComponents(int first, int last);
    // Each listed record into the cache, with the error choices Retry,
    // Ignore, Ignore All (kept in *ignoreAll for later calls) and Quit.
    int DownloadComponents(const int* indexes, int count, bool showSummary, bool* ignoreAll);
    int DownloadAllComponents(bool showSummary, bool* ignoreAll);
    // Deletes the cached files of every record (freshOnly: only those
    // always downloaded afresh).
    int DeleteOldDownloads(bool freshOnly, bool showSummary);

    // ---- per-record steps (position 1-based within total) ----
    int InstallComponent(ComponentRecord& record, int position, int total);
    int UninstallComponent(ComponentRecord& record, int position, int total);
    int DownloadComponent(ComponentRecord& record, int position, int total);
    int DeleteDownloadedFile(ComponentRecord& record, int position, int total);

  protected:
    std::vector<std::unique_ptr<ComponentRecord>> m_ppRecords;
    unsigned m_nCount = 0;

  private:
    // Asks to repair while any record has an error status; -1 when the
    // answer is not Yes, 1 once no error status remains.
    int RepairPrompt();
    // Progress "Pending" for the selected indexes, empty for all others.
    void MarkPending(const std::vector<int>& selected);
    bool ValidIndex(int index) const { return index >= 0 && index < static_cast<int>(m_nCount); }
    std::string CacheFolder() const;

    ui::Host& m_host;
    std::string m_strAppPath;
};

// Deletes "%s\%s" of folder and "_VantorixInstallData" with everything in
// it. True when it did not exist, else the result of the deletion.
bool DeleteDownloadCache(const std::string& folder);

}  // namespace vx
