#include "platform/core/FailSoft.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace ty {

bool WarnOnce::First(const void* site, std::string_view key) {
    return seen_.emplace(site, std::string(key)).second;
}

FailContext FailContextOf(Engine& engine) { return {engine.State<WarnOnce>()}; }

FailContext FailContextOf(const Component* component) {
    return {component->engine().State<WarnOnce>(), component};
}

namespace failsoft {
namespace {

// The path from the source root on, so lines read the same on every machine.
std::string_view SourcePath(std::string_view file) {
    for (std::string_view root : {"/src/", "/tests/", "/bench/"}) {
        size_t at = file.rfind(root);
        if (at != std::string_view::npos) return file.substr(at + 1);
    }
    return file;
}

void Emit(const FailContext& ctx, const FailSite& site, std::string_view what,
          std::string_view fault, std::string_view done) {
    std::string line;
    line.append(what).append(" (").append(fault).append("); ");
    line.append(site.function).append(" ").append(done);
    line.append(" [").append(SourcePath(site.file)).append(":").append(std::to_string(site.line));
    if (ctx.component) line.append(", on '").append(ctx.component->gameObject().name).append("'");
    line.append("]");
    Log::Warning(line);
}

}  // namespace

void Report(const FailContext& ctx, const FailSite& site, std::string_view what,
            std::string_view fault, std::string_view done) {
    if (ctx.warnings.First(&site)) Emit(ctx, site, what, fault, done);
}

void ReportAbsent(const FailContext& ctx, const FailSite& site, std::string_view expression,
                  std::string_view what, std::string_view done) {
    if (!ctx.warnings.First(&site)) return;
    Emit(ctx, site, what, std::string(expression) + " is absent", done);
}

void ReportIndex(const FailContext& ctx, const FailSite& site, std::string_view expression,
                 long long index, long long size, std::string_view what, std::string_view done) {
    if (!ctx.warnings.First(&site)) return;
    std::string fault = std::string(expression) + " = " + std::to_string(index);
    fault +=
        size > 0 ? ", not in 0.." + std::to_string(size - 1) : ", but there is nothing to index";
    Emit(ctx, site, what, fault, done);
}

}  // namespace failsoft
}  // namespace ty
