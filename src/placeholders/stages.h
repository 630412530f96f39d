// Stage functions of subsystems that have not landed yet.  Each group names
// the file in src/placeholders/ that stands in for it; the subsystem that
// provides the real functions deletes its group here (and its placeholder
// file) and includes its own header instead.
#pragma once

#include <cstdint>

#include "common.h"
#include "driver.h"
#include "inptport.h"  // input definitions, for code staged against this header
#include "romload.h"
#include "ui/cheat.h"         // landed; kept here for code staged against this header
#include "ui/datafile.h"    // landed; kept here for code staged against this header
#include "ui/hiscore.h"     // landed; kept here for code staged against this header
#include "ui/ui_draw.h"     // landed; kept here for code staged against this header
#include "ui/ui_frame.h"    // landed; kept here for code staged against this header
#include "ui/ui_message.h"  // landed; kept here for code staged against this header
#include "ui/uitext.h"       // landed; kept here for code staged against this header

struct GfxSet;
struct GfxSetLayout;
struct FakeFileHandle;
struct HostBitmap;
