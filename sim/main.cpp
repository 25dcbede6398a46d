// vex-platform-sim: the Vex platform's web services on 127.0.0.1, for the
// launcher's tests, benchmarks and demo runs.
#include <glib-unix.h>

#include <csignal>
#include <cstdio>
#include <iostream>

#include "sim/SimOptions.h"
#include "sim/SimServer.h"

namespace {

gboolean Quit(gpointer loop) {
  g_main_loop_quit(static_cast<GMainLoop*>(loop));
  return G_SOURCE_REMOVE;
}

}  // namespace

int main(int argc, char** argv) {
  // A client hanging up mid-answer must not end the simulator.
  std::signal(SIGPIPE, SIG_IGN);

  sim::SimOptions options;
  std::string error;
  if (!sim::ParseSimOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    std::cerr << "vex-platform-sim: " << error << "\n" << sim::SimUsage();
    return 2;
  }
  if (options.help) {
    std::cout << sim::SimUsage();
    return 0;
  }

  sim::SimServer server(options);
  if (!server.Configure(options, error)) {
    std::cerr << "vex-platform-sim: " << error << "\n";
    return 2;
  }
  if (!server.Listen(options.port, error)) {
    std::cerr << "vex-platform-sim: cannot listen on 127.0.0.1:" << options.port << ": " << error << "\n";
    return 1;
  }
  // The port comes first and alone on its line: scripts and tests read it.
  std::cout << server.port() << std::endl;
  std::cerr << "vex-platform-sim: serving " << server.baseUrl() << "/mini/login.html\n";

  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  g_unix_signal_add(SIGTERM, Quit, loop);
  g_unix_signal_add(SIGINT, Quit, loop);
  g_main_loop_run(loop);
  g_main_loop_unref(loop);
  return 0;
}
