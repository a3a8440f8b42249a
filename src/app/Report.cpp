/*
 * Holds the process-wide list of report callbacks, created on first use.
 */
#include "app/Report.h"

namespace ty::app {

std::vector<ReportField>& ReportFields() {
    static std::vector<ReportField> fields;
    return fields;
}

}  // namespace ty::app
