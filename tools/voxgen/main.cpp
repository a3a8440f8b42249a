// voxgen OUTDIR NAME... : writes OUTDIR/NAME.vox for each named content model.
#include <cstdio>
#include <cstring>
#include <string>

#include "Models.h"

// Names are handled in order and the first failure ends the run, leaving files already written in
// place. Returns 2 for bad usage or an unknown name, 1 for a failed write.
int main(int argc, char** argv) {
    using namespace ty::voxgen;
    if (argc < 3) {
        std::fprintf(stderr, "usage: voxgen OUTDIR NAME...\n");
        return 2;
    }
    const std::string dir = argv[1];
    for (int i = 2; i < argc; ++i) {
        const ModelRecipe* recipe = nullptr;
        for (const ModelRecipe& r : Recipes())
            if (std::strcmp(r.name, argv[i]) == 0) recipe = &r;
        if (!recipe) {
            std::fprintf(stderr, "voxgen: no model named '%s'\n", argv[i]);
            return 2;
        }
        // A fresh writer for each name keeps one recipe's models and palette out of the next file.
        VoxWriter writer;
        recipe->build(writer);
        std::string error;
        if (!writer.WriteFile(dir + "/" + recipe->name + ".vox", &error)) {
            std::fprintf(stderr, "voxgen: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
