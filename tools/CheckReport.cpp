/*
 * Writes a check result as plain text, one line per violation followed by the figures and the
 * verdict. The verdict and its count come from the violation list as it stands, so every check has
 * to add its findings before printReport is called. The helper has internal linkage and so does
 * not clash with the JSON writer's function of the same name.
 */
#include "CheckReport.h"

#include "TextFormat.h"

namespace {

// "rule: route R, position P, node J: detail", leaving out the parts that do not apply.
void printViolation(std::ostream& os, const Violation& v) {
    os << v.rule << ":";
    // The first part printed follows a space and later ones a comma: route 2 and node 7 without a
    // position give "route 2, node 7".
    const char* separator = " ";
    if (v.route >= 0) {
        os << separator << "route " << v.route;
        separator = ", ";
    }
    if (v.position >= 0) {
        os << separator << "position " << v.position;
        separator = ", ";
    }
    if (v.hasNode)
        os << separator << "node " << v.node;
    if (v.route >= 0 || v.position >= 0 || v.hasNode)
        os << ":";
    os << " " << v.detail << std::endl;
}

} // namespace

void printReport(std::ostream& os, const CheckResult& result) {
    for (const Violation& v : result.violations)
        printViolation(os, v);
    os << "cost: " << fixed6(result.cost) << std::endl;
    os << "distance: " << fixed6(result.distance) << std::endl;
    os << "depots: " << result.routes << std::endl;
    const std::size_t count = result.violations.size();
    if (count == 0)
        os << "feasible" << std::endl;
    else
        os << "rejected: " << count << (count == 1 ? " violation" : " violations") << std::endl;
}
