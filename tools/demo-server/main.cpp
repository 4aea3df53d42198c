// demo-server: serves the demo repository (demo-repository's output) over
// plain HTTP: FOLDER/main on the main port, FOLDER/secondary on the
// secondary port, loopback only. Logs every request; can simulate failures.
#include <httplib.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <thread>

#include "fault_switch.h"
#include "file_server.h"
#include "request_log.h"
#include "throttle.h"

namespace {

constexpr const char* kUsage =
    "usage: demo-server --root FOLDER [options]\n"
    "Serves FOLDER/main and FOLDER/secondary on 127.0.0.1 until SIGINT or SIGTERM.\n"
    "  --main-port N        port of the main server (default 8701; 0: any free port)\n"
    "  --secondary-port N   port of the secondary server (default 8702; 0: any free port)\n"
    "  --ports-file FILE    write \"main=PORT\" and \"secondary=PORT\" once both listen\n"
    "  --log FILE           request log (default: standard error)\n"
    "  --fail MODE          none, 404, 500, slow (trickling body) or cut (body ends early)\n"
    "  --fail-match TEXT    fail only paths containing TEXT\n"
    "  --fail-server NAME   fail only on \"main\" or \"secondary\"\n"
    "  --slow-rate N        bytes per second of a slow body (default 16384)\n"
    "  --rate N[K|M]        limit every body to N bytes (KiB, MiB) per second\n"
    "                       (default 0: full speed)\n"
    "While running: GET /_demo/fail?mode=MODE[&match=TEXT][&server=NAME] switches the\n"
    "failure, GET /_demo/status shows it.\n";

// Command-line settings; the defaults match those given in kUsage.
struct Options {
    std::string root;
    int mainPort = 8701;
    int secondaryPort = 8702;
    std::string portsFile;
    std::string log;
    vx::demo::Fault fault;
    std::size_t slowRate = 16 * 1024;
    std::size_t rate = 0;
};

Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Consumes the following argument by advancing i, and throws when the flag is the last
        // argument.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                throw std::invalid_argument(arg + " needs a value");
            }
            return argv[++i];
        };
        if (arg == "--root") {
            o.root = value();
        } else if (arg == "--main-port") {
            // std::stoi throws on text that is not a number; main catches this and exits with 2
            // after printing the usage.
            o.mainPort = std::stoi(value());
        } else if (arg == "--secondary-port") {
            o.secondaryPort = std::stoi(value());
        } else if (arg == "--ports-file") {
            o.portsFile = value();
        } else if (arg == "--log") {
            o.log = value();
        } else if (arg == "--fail") {
            if (!vx::demo::ParseFaultMode(value(), &o.fault.mode)) {
                throw std::invalid_argument("--fail must be none, 404, 500, slow or cut");
            }
        } else if (arg == "--fail-match") {
            o.fault.match = value();
        } else if (arg == "--fail-server") {
            o.fault.server = value();
        } else if (arg == "--slow-rate") {
            // std::stoul throws on text that is not a number, like the port options.
            o.slowRate = static_cast<std::size_t>(std::stoul(value()));
        } else if (arg == "--rate") {
            if (!vx::demo::ParseRate(value(), &o.rate)) {
                throw std::invalid_argument(
                    "--rate must be a number of bytes per second, "
                    "optionally with K or M");
            }
        } else if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            std::exit(0);
        } else {
            throw std::invalid_argument("unknown option " + arg);
        }
    }
    // --root is the only required option; every other option has a default.
    if (o.root.empty()) {
        throw std::invalid_argument("--root is required");
    }
    return o;
}

int Bind(httplib::Server& server, int port, const std::string& name) {
    // Port 0 lets the system choose and returns the chosen port. A fixed port returns itself on
    // success and -1 on failure.
    const int bound = port == 0 ? server.bind_to_any_port("127.0.0.1")
                                : (server.bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound <= 0) {
        throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port) + " (" +
                                 name + " server)");
    }
    return bound;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    try {
        // A bad command line exits with 2, kept apart from 1 for failures while running.
        o = Parse(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "demo-server: " << e.what() << "\n" << kUsage;
        return 2;
    }
    // SIGINT and SIGTERM are taken by one waiting thread, which stops the servers.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Blocked before any thread exists, so both server threads inherit the mask and sigwait below
    // is the only place these signals arrive.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    try {
        // Declared before the servers, so the log and fault switch are destroyed after them; the
        // handlers hold pointers to both.
        vx::demo::RequestLog log(o.log);
        vx::demo::FaultSwitch faults;
        // The flags set the starting fault; /_demo/fail can replace it later.
        faults.Set(o.fault);
        httplib::Server mainServer;
        httplib::Server secondaryServer;
        vx::demo::InstallHandlers(mainServer,
                                  {"main", o.root + "/main", &faults, &log, o.slowRate, o.rate});
        vx::demo::InstallHandlers(secondaryServer, {"secondary", o.root + "/secondary", &faults,
                                                    &log, o.slowRate, o.rate});
        // Both ports are bound before any thread starts. A bind failure therefore throws while no
        // std::thread is joinable; a joinable thread being destroyed would call std::terminate.
        const int mainPort = Bind(mainServer, o.mainPort, "main");
        const int secondaryPort = Bind(secondaryServer, o.secondaryPort, "secondary");

        std::thread mainThread([&] { mainServer.listen_after_bind(); });
        std::thread secondaryThread([&] { secondaryServer.listen_after_bind(); });
        // Both sockets listen since Bind; connections made now wait for the accept loops.
        while (!mainServer.is_running() || !secondaryServer.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (!o.portsFile.empty()) {
            // Written under a scratch name and then renamed, so a process waiting for the ports
            // file never reads a half-written one.
            const std::string scratch = o.portsFile + ".tmp";
            std::ofstream(scratch)
                << "main=" << mainPort << "\nsecondary=" << secondaryPort << "\n";
            std::rename(scratch.c_str(), o.portsFile.c_str());
        }
        log.Write("demo-server: main http://127.0.0.1:" + std::to_string(mainPort) +
                  " secondary http://127.0.0.1:" + std::to_string(secondaryPort) + " serving " +
                  o.root +
                  (o.rate == 0 ? std::string() : ", " + std::to_string(o.rate) + " bytes/s") +
                  ", failure mode " + vx::demo::FaultModeName(o.fault.mode));

        int signal = 0;
        // Blocks this thread until SIGINT or SIGTERM arrives; the signal number itself is not
        // used.
        sigwait(&stopSignals, &signal);
        log.Write("demo-server: stopping");
        // stop makes each listen_after_bind return, so both joins can finish.
        mainServer.stop();
        secondaryServer.stop();
        mainThread.join();
        secondaryThread.join();
    } catch (const std::exception& e) {
        std::cerr << "demo-server: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
