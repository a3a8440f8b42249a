#include "app/CommandLine.h"
#include "platform/core/ProcessMemory.h"

int main(int argc, char** argv) {
    // Before the job workers, the audio thread and the savers start.
    ty::LimitHeapArenas(2);
    return ty::app::Main(argc, argv);
}
