#pragma once
// The wizard process: the Qt application, the machine from the
// configuration, the application object, the single-instance rule, the
// sheet run modally, and the exit step.
namespace vx {

int RunInstaller(int argc, char** argv);

}  // namespace vx
