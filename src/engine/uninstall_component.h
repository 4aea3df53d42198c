#pragma once
// DUninstallComponent: the modal progress dialog in which one component is
// removed by its worker, UninstallThread, while a bar creeps. This is its
// logic; the host's window shows the state below.
#include <functional>
#include <memory>
#include <string>

#include "components/component_record.h"
#include "engine/worker_channel.h"
#include "engine/worker_thread.h"
#include "ui/dialog_window.h"

namespace vx {
namespace ui {
class Host;
}

// The component's removal action (RemoveComponent): true when the removal
// was done. Runs on the worker thread.
using RemoveComponentFn = std::function<bool(const ComponentRecord&)>;

// What the uninstall worker uses; shared by the dialog and the worker.
struct UninstallWorkerState {
    ComponentRecord record;
    RemoveComponentFn remove;
    ui::Host* host = nullptr;
    std::function<void(int event)> send;  // WM_WORKER_STATUS, synchronous
};

// The worker: 102, RemoveComponent, then 104 or the failure message and 105.
// Returns 1.
int UninstallThread(UninstallWorkerState& state);

class DUninstallComponent : public ui::ModalDialog {
  public:
    static constexpr int kProgressRange = 1000;

    DUninstallComponent(ui::Host& host, int component, int components, ComponentRecord* record,
                        RemoveComponentFn remove);
    // Stops the worker: waits up to 5 s, then detaches it.
    ~DUninstallComponent() override;

    // 1 (kIdOk) after event 104; 2 (kIdCancel) after a confirmed abort.
    int DoModal();
    void StopWorker();

    const std::string& Title() const { return m_strTitle; }
    const std::string& HeaderCaption() const { return m_strHeaderCaption; }
    const std::string& ComponentName() const { return m_strComponentName; }
    const std::string& Text() const;
    int ProgressPosition() const { return m_nProgressPos; }

    void OnInitDialog() override;
    void OnTimer(int id) override;
    void OnCancel() override;
    int OnWorkerStatus(int event);

  private:
    ui::Host& m_host;
    ComponentRecord* m_pComponent;
    RemoveComponentFn m_remove;
    int m_nComponent;
    int m_nComponents;
    std::string m_strTitle;
    std::string m_strHeaderCaption;
    std::string m_strComponentName;
    int m_nProgressPos = 0;

    WorkerChannel<DUninstallComponent> m_channel{this};
    WorkerThread m_thread;
};

namespace uninstall_texts {
inline constexpr const char* kCaption = "Uninstalling component %d of %d";
inline constexpr const char* kTitle = "%s - Uninstall Components";
inline constexpr const char* kText = "Uninstalling... Please wait...";
inline constexpr const char* kFailed =
    "Unable to uninstall the product. Please click on the 'Abort' button to cancel the "
    "operation.";
inline constexpr const char* kAbortQuestion =
    "Do you want to abort uninstallation of the selected components?";
}  // namespace uninstall_texts

}  // namespace vx
