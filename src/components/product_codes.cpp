/*
 * Keeps one process-wide set of maker product codes in a function-local static; SetMakerCodes
 * replaces the whole set.
 */
#include "components/product_codes.h"

namespace vx {

namespace {
MakerProductCodes& Codes() {
    static MakerProductCodes codes;
    return codes;
}
}  // namespace

const MakerProductCodes& MakerCodes() {
    return Codes();
}

void SetMakerCodes(const MakerProductCodes& codes) {
    Codes() = codes;
}

}  // namespace vx
