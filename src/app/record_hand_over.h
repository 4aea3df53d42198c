#pragma once
// The sheet's hand-over of record copies to the welcome page, right after
// all pages exist.
namespace vx {

class ovDGlimroxSDKInstallerSheet;

// Copies the records of the readme, prerequisites, core components,
// modules, camera drivers, extensions, tutorials, utilities and resources
// pages (each page's record order) and gives them to the welcome page;
// nothing when the sheet has no welcome page.
void HandOverRecords(ovDGlimroxSDKInstallerSheet& sheet);

}  // namespace vx
