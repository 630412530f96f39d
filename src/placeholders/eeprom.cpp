// Stand-in for the serial EEPROM until it lands: the lines are ignored and
// the data-out line reads 1 (idle).
#include "placeholders/stages.h"

void eeprom_data_in_w(int) {}
void eeprom_clock_w(int) {}
int eeprom_data_out_r() { return 1; }
void eeprom_reset_w(int) {}
