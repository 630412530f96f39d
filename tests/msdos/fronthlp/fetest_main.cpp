// The program over the synthetic game list.
#include "driver.h"
#include "msdos/main.h"
#include "synthetic_games.h"

int main(int argc, char** argv) {
  driver_set_game_list(synthetic_game_list());
  return vorn_main(argc, argv);
}
