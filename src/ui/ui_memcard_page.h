// The setup menu's "Memory Card" page of the Neo-Geo games: load, eject and
// create card files, or restart into the BIOS's card manager.
#pragma once

struct HostBitmap;

// One frame of the page under the setup menu's page protocol.
int ui_memcard_page(HostBitmap* bitmap, int state);

// The card number the items act on (0 to 999) and the result shown (0 for
// the menu, 1 to 5 a message); kept for the whole run.
extern int ui_memcard_number;
extern int ui_memcard_result;
