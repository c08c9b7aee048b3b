// The program entry.
#include "platform/program.h"

#include <exception>
#include <memory>

#include "platform/child.h"
#include "platform/report.h"
#include "platform/trace.h"

namespace vnt::platform {

int programMain(const std::string& name, const std::function<void(Host&)>& body) {
    int status = 0;
    std::unique_ptr<Host> host;
    // The report goes to standard error, and to the player too when the
    // host has a window to show it in.
    auto fail = [&](const std::string& operation, const std::string& detail) {
        const std::string message = printableText(operation) + ": " + printableText(detail);
        report(name + ": " + message);
        if (host) host->showError(name + ": " + message);
        status = 2;
    };
    handleSignals();
    try {
        traceStart(name);
        host = makeHost(name);
        body(*host);
    } catch (const ProgramEnd& end) {
        status = end.status;
    } catch (const ProgramError& error) {
        fail(error.operation, error.detail);
    } catch (const std::exception& error) {
        fail("internal error", error.what());
    }
    if (host) host->programEnds(status);
    host.reset();
    const std::string failure = traceEnd(name, status);
    if (!failure.empty() && status != 2) fail("trace", failure);
    return status;
}

}  // namespace vnt::platform
