// Stand-in for the scheduler until it lands: sets the CPUs up, then runs each
// CPU for one frame's worth of cycles between frame updates.
#include "cpuintrf.h"
#include "machine.h"
#include "osdepend.h"
#include "placeholders/stages.h"

int cpu_system_init() {
  cpuintrf_check_ids();
  const MachineDesc* drv = Machine->drv;
  for (int cpu = 0; cpu < machine_cpu_count(drv); cpu++)
    if (cpunum_setup(cpu, cpu_type_number(drv->cpus[cpu].cpu_type)) != 0) return 1;
  return 0;
}

void cpu_run_machine() {
  const MachineDesc* drv = Machine->drv;
  for (int cpu = 0; cpu < cpu_count; cpu++) cpunum_reset(cpu, drv->cpus[cpu].reset_param, nullptr);
  const double fps = drv->fps > 0 ? drv->fps : 60.0;
  for (;;) {
    for (int cpu = 0; cpu < cpu_count; cpu++)
      cpunum_execute(cpu, static_cast<int>(drv->cpus[cpu].clock / fps));
    int quit = screen_frame_update();
    quit |= osd_quit_requested;
    if (quit) break;
  }
}

void cpu_exit_all() {
  for (int cpu = 0; cpu < cpu_count; cpu++) cpunum_shutdown(cpu);
  cpu_count = 0;
}

void machine_request_state(int, int) {}
void machine_clear_state_request() {}
