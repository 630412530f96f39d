#include "sound/ym2610intf.h"

#include "sound/streams.h"
#include "sound/ym2610.h"

int ym2610_stream[YM2610_MAX_CHIPS] = {-1, -1};

void ym2610_stream_catch_up(int n) {
  if (n < 0 || n >= YM2610_MAX_CHIPS || ym2610_stream[n] < 0) return;
  sndstream_catch_up(ym2610_stream[n], 100);
}
