#pragma once
// Start-up measurement: with VANTORIX_EXIT_AFTER_PAINT_MS set, the wizard
// ends that many milliseconds after its window was first painted (0: as
// soon as the first paint is done).
class QWidget;

namespace vx {

void ExitAfterFirstPaintWhenAsked(QWidget* window);

}  // namespace vx
