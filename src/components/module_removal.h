#pragma once
// Removal of the archive modules. A module's "Path" entry stays in place.
namespace vx {

bool RemoveOpenCV231Module();  // the "OpenCV23" folder tree
bool RemoveOpenCV242Module();  // the "OpenCV242" folder tree
bool RemoveIppModule();        // the "IPP924" folder tree
bool RemoveBionicApiModule();  // the four files in the runtime's "Python" folder
bool RemoveSmCameraDriver();   // "SMCameraClient.dll" in the runtime folder
// Shortcuts, the start-menu folder and the program folder. The "Haldreth AS"
// and "Haldreth Software Solutions" folders stay.
bool RemoveTrellonModule();

}  // namespace vx
