#pragma once
// "Select Korvlib Version": five radio buttons, one per build of KorvLib.dll
// in build order, and "Select" / "Cancel". The page sets the current build
// and whether the IPP module is available before it runs the dialog; the
// IPP builds cannot be chosen without it.
#include <QDialog>
#include <array>

class QRadioButton;

namespace vx::ui {
class Host;
}

namespace vx {

class DKorvlibVersionSelection : public QDialog {
    Q_OBJECT

  public:
    DKorvlibVersionSelection(ui::Host& host, QWidget* parent = nullptr);

    // Input: the build to preselect (0 none, 1-5); output after "Select".
    int m_nSelection = 0;
    // Input: the IPP module is installed, so builds 2 and 4 may be chosen.
    bool m_bIppAvailable = false;

    // Captions, enabled states and the preselection from the two inputs;
    // runs when the dialog opens.
    void OnInitDialog();

    QRadioButton* Choice(int build) const { return choices_[build - 1]; }

    int exec() override;

  private:
    void OnSelect();

    ui::Host& host_;
    std::array<QRadioButton*, 5> choices_{};
};

}  // namespace vx
