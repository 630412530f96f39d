/*
 * Turns input definitions into the port words the emulated machine reads. inport_array_build
 * expands a definition list into a live array; inport_update_frame then rebuilds each word once a
 * frame from the defaults and the controls held, and notes which ports are analog.
 * inport_vblank_end takes the vertical blank bits back, samples sticks and trackballs and moves
 * the analog positions, between which inport_read interpolates. Recording and playback pass words
 * through in the order they are produced, so changing the order or number of these calls breaks
 * existing recordings.
 */
#include "inptport.h"

#include <cmath>
#include <cstdlib>
#include <new>

#include "machine.h"
#include "osdepend.h"
#include "common.h"
#include "cpuexec.h"

namespace {

// ---- port state

uint16_t port_value[MAX_INPUT_PORTS];
// Bits flipped for the vertical blank this frame, kept so that inport_vblank_end can flip the same
// bits back.
uint16_t vblank_mask[MAX_INPUT_PORTS];
// The port's analog entry for this frame, null for a purely digital port. It points into the live
// array, and its extension is the element after it.
InputPort* analog_entry[MAX_INPUT_PORTS];

// State carried from frame to frame: the frames an impulse still has to run, whether the control
// was already down, and whether a reset bit was active in the last played back word.
struct EntryState {
  int impulse;
  uint8_t was_down;
  uint8_t reset_active;
};
// Indexed by the running entry number of for_each_port, which counts analog extensions but not
// PORT_START rows.
EntryState entry_state[MAX_INPUT_ENTRIES];

// Players x sticks (main, right, left) x directions (up, down, left, right):
// the update count at which the direction went down, 0 while up.
uint32_t press_table[4][3][4];
// Starts at 1 because 0 in press_table means the direction is up.
uint32_t update_count = 1;

// ---- analog state

int32_t analog_current[MAX_INPUT_PORTS];
// Positions at the last two analog updates, in scaled units: port units x 100 / sensitivity. Reads
// during a frame fall between the two.
int32_t analog_previous[MAX_INPUT_PORTS];
// Set when the port's position is to be loaded from its default the next time its analog entry is
// registered.
bool analog_start[MAX_INPUT_PORTS];
// Second index 0 is X and 1 is Y, as in AnalogKind.
int trackball_delta[4][2];
int joy_position[4][2];
int joy_previous[4][2];

// Returned by address for entries that must not react, and the starting value for building
// sequences, so unused places hold CODE_NONE.
const ControlSequence empty_seq = {{CODE_NONE, CODE_NONE, CODE_NONE, CODE_NONE, CODE_NONE, CODE_NONE,
                                    CODE_NONE, CODE_NONE, CODE_NONE, CODE_NONE, CODE_NONE, CODE_NONE,
                                    CODE_NONE, CODE_NONE, CODE_NONE, CODE_NONE}};

constexpr uint32_t type_code(uint32_t type) { return type & IPT_TYPE_MASK; }
constexpr bool is_analog(uint32_t type) { return type_code(type) >= IPT_PADDLE && type_code(type) <= IPT_PEDAL; }
constexpr int player_of(uint32_t type) { return static_cast<int>((type & IPF_PLAYER_MASK) >> 16); }

// The bound of a definition walk: every entry could carry a code extension.
constexpr int kDefinitionWalkLimit = 3 * (MAX_INPUT_PORTS + MAX_INPUT_ENTRIES) + 1;

// The sensitivity, in percent, sits in bits 8-15 of the extension's type. Zero becomes 1 because
// callers divide by the result.
int sensitivity_of(const InputPort* extension) {
  const int s = static_cast<int>((extension->type >> 8) & 0xff);
  return s == 0 ? 1 : s;
}

// Scaled analog units to port units, halves away from zero.
int64_t scaled_to_port(int64_t v, int sens) {
  // At sensitivity 50 a position of 510 gives (25500 + 50) / 100 = 255. The negative case negates
  // first so that both signs round alike.
  if (v >= 0) return (v * sens + 50) / 100;
  return -((-v * sens + 50) / 100);
}

// Port units to scaled units for a limit (sens / 2 rounds down).
int32_t limit_to_scaled(int64_t limit, int sens) {
  // The result converts back to the limit itself: 255 at sensitivity 30 gives 25515 / 30 = 850,
  // and scaled_to_port(850, 30) is 255 again.
  if (limit >= 0) return static_cast<int32_t>((limit * 100 + sens / 2) / sens);
  return static_cast<int32_t>(-((-limit * 100 + sens / 2) / sens));
}

void pulse_reset() { cpu_post_reset_line(0, IRQ_STATE_PULSE); }

// Writes the high byte first, the order playback_word expects. Does nothing when no recording is
// open.
void record_word(uint16_t value) {
  if (input_record_file == nullptr) return;
  const uint8_t bytes[2] = {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value & 0xff)};
  osd_file_write(input_record_file, bytes, 2);
}

// Leaves the value untouched when there is no file or fewer than two bytes remain, so after the
// end of a recording the live input carries on.
bool playback_word(uint16_t* value) {
  if (input_playback_file == nullptr) return false;
  uint8_t bytes[2];
  if (osd_file_read(input_playback_file, bytes, 2) != 2) return false;
  *value = static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
  return true;
}

// Two ordinary codes become "e or f". A single ordinary code stands alone, and if e is some
// special code other than CODE_NONE, it is used and f is ignored.
ControlSequence sequence_from_codes(ControlCode e, ControlCode f) {
  ControlSequence s = empty_seq;
  if (e <= JOYCODE_LAST && f <= JOYCODE_LAST) {
    s.code[0] = e;
    s.code[1] = CODE_OR;
    s.code[2] = f;
  } else if (e <= JOYCODE_LAST) {
    s.code[0] = e;
  } else {
    s.code[0] = e == CODE_NONE ? f : e;
  }
  return s;
}

// Counts the entries of a definition list; -1 (logged) when the list is
// refused.
int count_definitions(const InputPortDef* defs) {
  int count = 0;
  int ports = 0;
  for (int pos = 0;; pos++) {
    // Bounds the walk over a list that lacks its end row.
    if (pos >= kDefinitionWalkLimit) {
      errorlog_printf("Error in InputPort definition: no IPT_END within %d entries\n", kDefinitionWalkLimit);
      return -1;
    }
    const uint32_t t = defs[pos].type;
    if (type_code(t) == IPT_END) break;
    if (t == IPT_CODE_EXTENSION) continue;
    if (is_analog(t)) {
      // An analog row takes two places, so an end row right behind it would be stepped over below
      // and the walk would leave the list.
      if (type_code(defs[pos + 1].type) == IPT_END) {
        errorlog_printf("Error in InputPort definition: analog entry without extension\n");
        return -1;
      }
      count += 2;
      pos++;
      continue;
    }
    if (type_code(t) == PORT_START) ports++;
    count++;
  }
  if (ports > MAX_INPUT_PORTS) {
    errorlog_printf("Error in InputPort definition: %d ports, at most %d\n", ports, MAX_INPUT_PORTS);
    return -1;
  }
  // Extensions count as entries here because they also take up numbers in entry_state.
  if (count - ports > MAX_INPUT_ENTRIES) {
    errorlog_printf("Error in InputPort definition: %d entries, at most %d\n", count - ports, MAX_INPUT_ENTRIES);
    return -1;
  }
  return count;
}

// Walks the ports of the live array: calls fn(port, first entry, index of
// the first entry) for each port, at most MAX_INPUT_PORTS of them.  The
// entries of a port run up to the next PORT_START or IPT_END.
template <typename Fn>
void for_each_port(InputPort* ports, Fn fn) {
  // The index passed to fn is the number of entries in all earlier ports: if port 0 has 5 entries,
  // port 1 starts at 5.
  InputPort* in = ports;
  int index = 0;
  for (int j = 0; j < MAX_INPUT_PORTS && type_code(in->type) == PORT_START; j++) {
    in++;
    InputPort* first = in;
    int count = 0;
    while (type_code(in->type) != PORT_START && type_code(in->type) != IPT_END) {
      in++;
      count++;
    }
    fn(j, first, count, index);
    index += count;
  }
}

// Whether a direction of a stick loses against the other directions held.
bool direction_blocked(const uint32_t (&stick)[4], int direction, bool four_way) {
  // Directions come in pairs 0/1 and 2/3, so flipping the low bit gives the opposite. With both
  // held, each blocks the other.
  if (stick[direction ^ 1] != 0) return true;
  if (!four_way) return false;
  // On a 4-way stick the newest direction loses: up held since update 10 and right since 20 leaves
  // up active. On a tie the lower index counts as newest, so up gives way to right when both went
  // down in the same update.
  int latest = 0;
  for (int d = 1; d < 4; d++)
    if (stick[d] > stick[latest]) latest = d;
  if (latest != direction) return false;
  for (int d = 0; d < 4; d++)
    if (d != direction && stick[d] != 0) return true;
  return false;
}

void update_press_table(InputPort* ports) {
  for_each_port(ports, [](int, InputPort* first, int count, int) {
    for (InputPort* in = first; in < first + count; in++) {
      const uint32_t code = type_code(in->type);
      if (code < IPT_JOYSTICK_UP || code > IPT_JOYSTICKLEFT_RIGHT) continue;
      const ControlSequence* seq = inport_effective_seq(in);
      // An entry with no control assigned must not clear a cell that another entry for the same
      // direction has set.
      if (seq->code[0] == CODE_NONE || seq->code[0] == 0) continue;
      // Joystick codes start at 3 and run in groups of four: code 9 gives stick 1, direction 2,
      // the right stick pushed left.
      uint32_t& cell = press_table[player_of(in->type)][(code - 3) / 4][(code - 3) % 4];
      if (codeseq_down(seq)) {
        // The first count is kept while the direction stays down, which makes the cell the time of
        // the press.
        if (cell == 0) cell = update_count;
      } else {
        cell = 0;
      }
    }
  });
}

// Flips the entry's bits in a word that already holds the defaults, so active-high and active-low
// inputs take the same path. was_down separates a new press from a held one.
void update_digital(int j, InputPort* in, EntryState& st) {
  const uint32_t code = type_code(in->type);
  if (!codeseq_down(inport_effective_seq(in))) {
    st.was_down = 0;
  } else {
    // Returning before was_down is set means that a coin first pressed during the lockout counts
    // as a new press if still held when it ends.
    if (code >= IPT_COIN1 && code <= IPT_COIN4 && coin_lockout[code - IPT_COIN1]) return;
    // Playback leaves this out because inport_update_frame derives the resets from the recorded
    // words instead.
    if ((in->type & IPF_RESETCPU) && !st.was_down && input_playback_file == nullptr) pulse_reset();
    if (in->type & IPF_IMPULSE) {
      const int length = static_cast<int>((in->type & IPF_PARAM_MASK) >> IPF_PARAM_SHIFT);
      if (length == 0) errorlog_printf("error in input port definition: IPF_IMPULSE with length = 0\n");
      // Only a new press loads the counter, so holding the control does not lengthen the impulse.
      if (!st.was_down) st.impulse = length;
    } else if (in->type & IPF_TOGGLE) {
      if (!st.was_down) {
        // The stored default is flipped as well, because the next frame rebuilds the word from it;
        // this is what makes the toggle last.
        in->default_value ^= in->mask;
        port_value[j] ^= in->mask;
      }
    } else if (code >= IPT_JOYSTICK_UP && code <= IPT_JOYSTICKLEFT_RIGHT) {
      const uint32_t(&stick)[4] = press_table[player_of(in->type)][(code - 3) / 4];
      if (!direction_blocked(stick, static_cast<int>((code - 3) % 4), (in->type & IPF_4WAY) != 0))
        port_value[j] ^= in->mask;
    } else {
      port_value[j] ^= in->mask;
    }
    st.was_down = 1;
  }
  // Runs after release too: a length of 3 flips the bits in the frame of the press and the two
  // after it. Setting was_down keeps a second press from restarting the count meanwhile.
  if ((in->type & IPF_IMPULSE) && st.impulse > 0) {
    st.impulse--;
    st.was_down = 1;
    port_value[j] ^= in->mask;
  }
}

// A port follows one analog entry; if it has several, the last one registered is used.
void register_analog(int j, InputPort* in) {
  analog_entry[j] = in;
  if (!analog_start[j]) return;
  analog_start[j] = false;
  const int32_t v = in->default_value * 100 / sensitivity_of(in + 1);
  // Both ends get the same value so that the first interpolated read stands still: default 128 at
  // sensitivity 50 starts at 256.
  analog_current[j] = v;
  analog_previous[j] = v;
}

// An absolute control can take its position straight from a joystick axis, while others only add
// movement. A limited one is clamped to the range in its extension.
struct AnalogKind {
  int axis;  // 0 X, 1 Y
  bool absolute;
  bool limited;
};

AnalogKind analog_kind(uint32_t code) {
  switch (code) {
    case IPT_PADDLE: return {0, true, true};
    case IPT_PADDLE_V: return {1, true, true};
    case IPT_DIAL:
    case IPT_TRACKBALL_X: return {0, false, false};
    case IPT_DIAL_V:
    case IPT_TRACKBALL_Y: return {1, false, false};
    case IPT_AD_STICK_X: return {0, true, true};
    case IPT_AD_STICK_Y: return {1, true, true};
    case IPT_PEDAL: return {1, false, true};
    default:
      errorlog_printf("Oops, polling non analog device in update_analog_port()????\n");
      return {0, false, false};
  }
}

}  // namespace

// ---- arrays

InputPort* inport_array_build(const InputPortDef* defs) {
  if (defs == nullptr) return nullptr;
  const int count = count_definitions(defs);
  if (count < 0) return nullptr;
  // The extra element is the IPT_END row that ends every walk. Null is returned for a missing or
  // refused list and for failed memory alike; the caller frees the array with inport_array_free.
  InputPort* ports = new (std::nothrow) InputPort[static_cast<size_t>(count) + 1];
  if (ports == nullptr) return nullptr;

  int k = 0;
  int pos = 0;
  while (type_code(defs[pos].type) != IPT_END) {
    if (defs[pos].type == IPT_CODE_EXTENSION) {  // a code extension with no entry to serve
      pos++;
      continue;
    }
    // An analog row and its extension are copied as a pair. Code extensions follow the pair, the
    // first for the decrement entry and the second for the increment entry.
    const int group = is_analog(defs[pos].type) ? 2 : 1;
    const uint32_t first = type_code(defs[pos].type);
    // Structural rows and dip switches have no key to look up, so they start with no sequence; the
    // rest refer to the default input table.
    const ControlCode default_code =
        (first == IPT_END || first == PORT_START || first == IPT_DIPSWITCH_NAME || first == IPT_DIPSWITCH_SETTING)
            ? CODE_NONE
            : CODE_DEFAULT;
    int after = pos + group;
    for (int e = 0; e < group; e++) {
      const InputPortDef& d = defs[pos + e];
      InputPort& out = ports[k++];
      out.mask = d.mask;
      out.default_value = d.default_value;
      out.type = d.type;
      out.name = d.name;
      // A code extension holds no port data: its mask and default fields carry two control codes
      // for the entry being copied, and it gets no element of its own.
      if (defs[after].type == IPT_CODE_EXTENSION) {
        out.seq = sequence_from_codes(defs[after].mask, defs[after].default_value);
        after++;
      } else {
        out.seq = empty_seq;
        out.seq.code[0] = default_code;
      }
    }
    pos = after;
  }
  ports[k] = InputPort{0, 0, IPT_END, nullptr, empty_seq};
  return ports;
}

void inport_array_free(InputPort* ports) { delete[] ports; }

namespace {
// Whether an entry is the first of one of the machine's arrays (nothing
// stands before it).
bool array_start(const InputPort* entry) {
  return entry == Machine->input_ports || entry == Machine->input_ports_default;
}
// The array start test comes with it because callers read the element before an extension.
bool is_extension(const InputPort* entry) { return type_code(entry->type) == IPT_EXTENSION && !array_start(entry); }
}  // namespace

// Finds the sequence that really controls an entry: CODE_PREVIOUS steps back to the entry before,
// CODE_DEFAULT goes to the default table, and other codes are used as stored. The pointer refers
// to shared storage and is not the caller's to free.
const ControlSequence* inport_effective_seq(const InputPort* entry) {
  while (entry->seq.code[0] == CODE_PREVIOUS && !array_start(entry)) entry--;
  const bool extension = is_extension(entry);
  const uint32_t type = extension ? entry[-1].type : entry->type;
  // An extension obeys the flags of its analog entry, since its own type word holds sensitivity
  // and delta.
  if ((type & IPF_UNUSED) || ((type & IPF_CHEAT) && !run_options.cheat)) return &empty_seq;
  if (entry->seq.code[0] != CODE_DEFAULT) return &entry->seq;
  const uint32_t key = type & (IPT_TYPE_MASK | IPF_PLAYER_MASK);
  for (int r = 0; default_input_table[r].type != IPT_END; r++)
    if (default_input_table[r].type == key) return &default_input_table[extension ? r + 1 : r].seq;
  return &default_input_table[DEFAULT_INPUT_ROWS - 1].seq;
}

// Uses the same table lookup as inport_effective_seq, but gives null when no row matches.
const char* inport_display_name(const InputPort* entry) {
  if (entry->name != IP_NAME_DEFAULT) return entry->name;
  const bool extension = is_extension(entry);
  const uint32_t type = extension ? entry[-1].type : entry->type;
  const uint32_t key = type & (IPT_TYPE_MASK | IPF_PLAYER_MASK);
  for (int r = 0; default_input_table[r].type != IPT_END; r++)
    if (default_input_table[r].type == key) return default_input_table[extension ? r + 1 : r].name;
  return nullptr;
}

// Compares the full type, player bits included. With no match it returns the sequence of the
// table's end row.
const ControlSequence* input_type_default_seq(uint32_t type) {
  int r = 0;
  while (default_input_table[r].type != IPT_END && default_input_table[r].type != type) r++;
  return &default_input_table[r].seq;
}

// ---- the port update

void inport_update_frame() {
  for (int j = 0; j < MAX_INPUT_PORTS; j++) {
    port_value[j] = 0;
    vblank_mask[j] = 0;
    // Cleared first so that no pointer into an earlier array survives when the current one is
    // missing or malformed.
    analog_entry[j] = nullptr;
  }
  InputPort* ports = Machine->input_ports;
  if (ports == nullptr || type_code(ports[0].type) == IPT_END) return;
  if (type_code(ports[0].type) != PORT_START) {
    errorlog_printf("Error in InputPort definition: expecting PORT_START\n");
    return;
  }

  // Done for all ports before any digital entry, because a direction has to be judged against the
  // other directions of the same frame.
  update_press_table(ports);
  update_count++;

  const bool no_vblank_time = Machine->drv == nullptr || Machine->drv->vblank_duration == 0;
  for_each_port(ports, [&](int j, InputPort* first, int count, int index) {
    // All defaults go in before the second pass flips bits; in a single pass a later default could
    // overwrite an earlier flip of the same bit. Dip settings and extensions are left out as their
    // fields are not port bits.
    for (InputPort* in = first; in < first + count; in++) {
      const uint32_t code = type_code(in->type);
      if (code != IPT_DIPSWITCH_SETTING && code != IPT_EXTENSION)
        port_value[j] = static_cast<uint16_t>((port_value[j] & ~in->mask) | (in->default_value & in->mask));
    }
    for (int e = 0; e < count; e++) {
      InputPort* in = first + e;
      const int i = index + e;
      const uint32_t code = type_code(in->type);
      if (code == IPT_DIPSWITCH_SETTING || code == IPT_EXTENSION) continue;
      if (code == IPT_VBLANK) {
        vblank_mask[j] ^= in->mask;
        port_value[j] ^= in->mask;
        if (no_vblank_time)
          errorlog_printf(
              "Warning: you are using IPT_VBLANK with vblank_duration = 0. You need to increase vblank_duration "
              "for IPT_VBLANK to work.\n");
      } else if (is_analog(in->type)) {
        register_analog(j, in);
      } else if (i < MAX_INPUT_ENTRIES) {
        update_digital(j, in, entry_state[i]);
      }
    }
  });

  if (input_playback_file != nullptr) {
    // Reads a word for every port, used or not, matching the loop at the end that records them.
    for (int j = 0; j < MAX_INPUT_PORTS; j++) playback_word(&port_value[j]);
    for_each_port(ports, [](int j, InputPort* first, int count, int index) {
      for (int e = 0; e < count && index + e < MAX_INPUT_ENTRIES; e++) {
        const InputPort* in = first + e;
        if ((in->type & IPF_RESETCPU) == 0) continue;
        EntryState& st = entry_state[index + e];
        // A reset bit is active when it differs from its default; the CPU is pulsed only on the
        // change to active, not on each frame it stays so.
        const bool active = ((port_value[j] ^ in->default_value) & in->mask) != 0;
        if (active && !st.reset_active) pulse_reset();
        st.reset_active = active ? 1 : 0;
      }
    });
  }

  for (uint16_t v : port_value) record_word(v);
}

void inport_vblank_end() {
  for (int j = 0; j < MAX_INPUT_PORTS; j++) {
    if (vblank_mask[j] == 0) continue;
    port_value[j] ^= vblank_mask[j];
    // Cleared so that a second call before the next frame update does not turn the bits on again.
    vblank_mask[j] = 0;
  }
  for (int p = 0; p < 4; p++) {
    // The last position is kept so that update_analog_port can notice a stick that has just
    // returned to the centre.
    joy_previous[p][0] = joy_position[p][0];
    joy_previous[p][1] = joy_position[p][1];
    osd_analog_joy_read(p, &joy_position[p][0], &joy_position[p][1]);
    osd_trackball_read(p, &trackball_delta[p][0], &trackball_delta[p][1]);
  }
  for (int j = 0; j < MAX_INPUT_PORTS; j++)
    if (analog_entry[j] != nullptr) update_analog_port(j);
}

uint16_t inport_read(int port) {
  if (port < 0 || port >= MAX_INPUT_PORTS) return 0;
  // Analog bits are worked out at the moment of the read, so several reads in one frame can see
  // the control moving.
  if (analog_entry[port] != nullptr) analog_port_interpolate(port);
  return port_value[port];
}

// ---- analog ports

void analog_start_flags_set() {
  for (bool& f : analog_start) f = true;
}

void update_analog_port(int n) {
  if (n < 0 || n >= MAX_INPUT_PORTS || analog_entry[n] == nullptr) return;
  const InputPort* in = analog_entry[n];
  const InputPort* ext = in + 1;
  if (!run_options.cheat && (in->type & IPF_CHEAT)) return;

  // The entry's sequence decreases the value and its extension's increases it; both step by delta,
  // from bits 16-23 of the extension.
  const ControlSequence* dec = inport_effective_seq(in);
  const ControlSequence* inc = inport_effective_seq(ext);
  const int sens = sensitivity_of(ext);
  const int delta = static_cast<int>((ext->type >> 16) & 0xff);
  int64_t min = ext->mask;
  const int64_t max = ext->default_value;
  const uint32_t code = type_code(in->type);
  const AnalogKind kind = analog_kind(code);
  const int player = player_of(in->type);
  const int64_t def = in->default_value;
  const int32_t centre = static_cast<int32_t>(def * 100 / sens);

  // Limits are stored unsigned, so a signed range shows as min above max: 0x80 and 0x7f under an
  // 8-bit mask become -128 to 127.
  if (min > max) min -= in->mask > 0xff ? 0x10000 : 0x100;
  analog_previous[n] = analog_current[n];
  int32_t& current = analog_current[n];
  if ((in->type & IPF_CENTER) && !kind.absolute) current = centre;

  int32_t move = trackball_delta[player][kind.axis];
  if (codeseq_down(dec)) move -= delta;
  if (code != IPT_PEDAL) {
    if (codeseq_down(inc)) move += delta;
  } else {
    // On a pedal the entry's key presses it down, as the sign is turned below. KEYCODE_Y as the
    // second code marks automatic release: with no movement the pedal falls back by delta.
    if (move == 0 && inc->code[0] == KEYCODE_Y) move = delta;
    move = -move;
  }
  if (in->type & IPF_REVERSE) move = -move;

  if (kind.absolute) {
    // With nothing moving, a centring control drifts back by 100 / sens, one port unit in scaled
    // form.
    if (move == 0 && (in->type & IPF_CENTER)) {
      if (current > centre) move = -100 / sens;
      if (current < centre) move = 100 / sens;
    }
    int a = joy_position[player][kind.axis];
    const int p = joy_previous[player][kind.axis];
    // A deflected stick overrides keys and trackball. Testing the previous position too lets the
    // return to 0 be applied once, which puts the control on its default; after that other devices
    // can move it.
    if (a != 0 || p != 0) {
      move = 0;
      if (in->type & IPF_REVERSE) a = -a;
      const double unit = in->mask > 0xff ? 1.0 / 32768 : 1.0 / 128;
      // Sensitivity bends the response curve. With an 8-bit mask, default 128, max 255 and a = 64,
      // sensitivity 50 gives 0.5 squared x 127 + 128 = 159.75, stored as 319 and read as 160;
      // sensitivity 100 would give 191.
      const double r = 100.0 / sens;
      double v;
      if (a > 0)
        v = (std::pow(a * unit, r) * static_cast<double>(max - def) + static_cast<double>(def)) * 100 / sens;
      else
        v = (std::pow(-a * unit, r) * static_cast<double>(min - def) + static_cast<double>(def)) * 100 / sens;
      current = static_cast<int32_t>(v);
    }
  }

  // Added as unsigned because a dial has no limits and may run past the 32-bit range, where signed
  // overflow is undefined.
  current = static_cast<int32_t>(static_cast<uint32_t>(current) + static_cast<uint32_t>(move));

  if (kind.limited) {
    // The comparison is made in port units after rounding, while the position itself is set back
    // to the limit in scaled units.
    const int64_t v = scaled_to_port(current, sens);
    if (v < min) current = limit_to_scaled(min, sens);
    if (v > max) current = limit_to_scaled(max, sens);
  }
}

void analog_port_interpolate(int n) {
  if (n < 0 || n >= MAX_INPUT_PORTS || analog_entry[n] == nullptr) return;
  const InputPort* in = analog_entry[n];
  const int sens = sensitivity_of(in + 1);
  const int64_t d = static_cast<int64_t>(analog_current[n]) - analog_previous[n];
  // The scaling call gets a non-negative int, so the sign is taken off, the size capped, and the
  // sign restored afterwards.
  const int64_t magnitude = d < 0 ? -d : d;
  int64_t s = cpu_scale_by_frame(static_cast<int>(magnitude > 0x7fffffff ? 0x7fffffff : magnitude));
  if (d < 0) s = -s;
  const int64_t v = scaled_to_port(analog_previous[n] + s, sens);
  // Only the analog bits are replaced; digital inputs that share the port keep their state.
  port_value[n] = static_cast<uint16_t>((port_value[n] & ~in->mask) | (static_cast<uint16_t>(v) & in->mask));
  // Each read of an analog port takes and records one word of its own, besides the words of the
  // frame update, so playback stays in step only if the program reads its ports in the same order.
  playback_word(&port_value[n]);
  record_word(port_value[n]);
}

// ---- test views

uint16_t inport_value(int port) { return port >= 0 && port < MAX_INPUT_PORTS ? port_value[port] : 0; }
// In scaled units, not the units of the port word.
int analog_current_value(int port) { return port >= 0 && port < MAX_INPUT_PORTS ? analog_current[port] : 0; }
int analog_previous_value(int port) { return port >= 0 && port < MAX_INPUT_PORTS ? analog_previous[port] : 0; }

void inport_state_reset() {
  for (EntryState& s : entry_state) s = EntryState{};
  for (auto& player : press_table)
    for (auto& stick : player)
      for (uint32_t& cell : stick) cell = 0;
  update_count = 1;
  for (int j = 0; j < MAX_INPUT_PORTS; j++) {
    port_value[j] = 0;
    vblank_mask[j] = 0;
    analog_entry[j] = nullptr;
    analog_current[j] = analog_previous[j] = 0;
    // The start flags are cleared too, so positions stay at 0 until analog_start_flags_set asks
    // for the defaults.
    analog_start[j] = false;
  }
  for (int p = 0; p < 4; p++)
    for (int a = 0; a < 2; a++) trackball_delta[p][a] = joy_position[p][a] = joy_previous[p][a] = 0;
}
