// A program with the wizard's version resource, whose stamped copies stand
// for installers of the family in the installer-library tests.
int main() {
    return 0;
}
