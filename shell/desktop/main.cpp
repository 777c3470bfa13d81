// kavro: the desktop game. Start-up, then the window shell until the window closes.
#include <iostream>

#include "service/app/app.h"
#include "service/app/method_table.h"
#include "service/setup/data_folder.h"
#include "service/setup/startup.h"
#include "shell/application.h"
#include "shell/shell.h"

int main() {
  kavro::start_up();
  kavro::App app(kavro::simulation_folder());
  const kavro::Method_table methods(app);
  const kavro::Status shown = kavro::run_window_shell(kavro::kavro_application(app, methods));
  if (!shown) {
    std::cerr << "Error: " << shown.error() << '\n';
    return 1;  // a window that never opened is a failure, whatever the shell's text
  }
  return 0;
}
