#pragma once
// A modal dialog split in two: its logic (state, texts, reactions to worker
// events, modal result), which lives here in the core, and the window that
// shows that state, which the host provides while the dialog runs.
namespace vx::ui {

// What a dialog's logic asks of the window that shows it. All calls come on
// the UI thread.
class DialogWindow {
  public:
    virtual ~DialogWindow() = default;
    // The logic's state changed: show it again (texts, bar position).
    virtual void Refresh() = 0;
    // Calls the logic's OnTimer(id) every periodMs until KillTimer(id); a
    // second SetTimer with the same id restarts it.
    virtual void SetTimer(int id, unsigned periodMs) = 0;
    virtual void KillTimer(int id) = 0;
    // Ends the modal loop; the host's Run... call returns result.
    virtual void EndDialog(int result) = 0;
};

// Base of every dialog logic. The host attaches its window, calls
// OnInitDialog, forwards timers and the abort request, and detaches the
// window when the modal loop is over. Events that reach a detached dialog
// change nothing (a message to a destroyed window).
class ModalDialog {
  public:
    virtual ~ModalDialog() = default;
    ModalDialog() = default;
    ModalDialog(const ModalDialog&) = delete;
    ModalDialog& operator=(const ModalDialog&) = delete;

    void Attach(DialogWindow* window);
    void Detach();
    bool IsAttached() const { return window_ != nullptr; }

    // Called once by the host after Attach.
    virtual void OnInitDialog() = 0;
    virtual void OnTimer(int id);
    // The abort request: Abort or Cancel button, Esc, close box.
    virtual void OnCancel();

    bool HasEnded() const { return ended_; }
    int ModalResult() const { return result_; }

  protected:
    void Refresh();
    void SetTimer(int id, unsigned periodMs);
    void KillTimer(int id);
    void EndDialog(int result);

  private:
    DialogWindow* window_ = nullptr;
    bool ended_ = false;
    int result_ = 0;
};

}  // namespace vx::ui
