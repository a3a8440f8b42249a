#pragma once
// The ad-revenue attribution SDK: it is started once and told about every
// paid impression. The local stand-in keeps the reports in memory (the run
// report counts them); nothing leaves the machine.
#include <string>
#include <utility>
#include <vector>

namespace ty {

struct AdRevenueReport {
    std::string networkName;
    std::string mediationSource;
    double revenue = 0;
    std::string currency;
    std::vector<std::pair<std::string, std::string>> parameters;  // in the caller's order
};

class AttributionSink {
public:
    virtual ~AttributionSink() = default;
    virtual void Start() = 0;
    virtual void TrackAdRevenue(const AdRevenueReport& report) = 0;
};

class LocalAttributionSink : public AttributionSink {
public:
    void Start() override { started_ = true; }
    void TrackAdRevenue(const AdRevenueReport& report) override { reports_.push_back(report); }

    bool started() const { return started_; }
    const std::vector<AdRevenueReport>& reports() const { return reports_; }

private:
    bool started_ = false;
    std::vector<AdRevenueReport> reports_;
};

}  // namespace ty
