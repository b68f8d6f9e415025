// StartUpfrm: the register defaults of a new run. Each step is trapped on its
// own, so a failing step (say the printer list) is reported and the remaining
// defaults are still set.
#include "core/startup_defaults.h"

#include "core/error_log.h"
#include "core/file_helpers.h"
#include "core/ini_file.h"
#include "platform/paths.h"

namespace qor {


CompanyDetails readCompanyDetails(const Session& s) {
    CompanyDetails c;
    // Without an install file the details stay default-constructed, so every company field reads
    // empty.
    const std::string path = AddBackSlash(s.ProgramFolder, "\\") + "QOR_install.ini";
    if (!FileExists(path)) return c;
    CIniFile ini(s);
    ini.Init(path);
    c.name = ini.GetStringValue("Company", "Name");
    // Keys Address1 to Address5 fill address[0] to address[4].
    for (int i = 0; i < 5; ++i) c.address[i] = ini.GetStringValue("Company", "Address" + std::to_string(i + 1));
    c.telephone = ini.GetStringValue("Company", "Telephone");
    c.fax = ini.GetStringValue("Company", "Fax");
    c.userNumber = ini.GetStringValue("Company", "UserNumber");
    return c;
}

// Each trapStep reports its failure with the __LINE__ of its own start, so the log names the step
// that failed. The next step still runs.
void StartUpfrm(Session& s) {
    const char* const obj = "Startup";
    const char* const proc = "StartUpfrm";

    trapStep(s, obj, proc, __LINE__, [&] {
        // The clearing comes first, so every default set by a later step overwrites a zero or an
        // empty string.
        for (int i = 0; i < RegisterSlots; ++i) {
            s.IntVars[size_t(i)] = 0;
            s.FloatVars[size_t(i)] = 0.0;
            s.sd[size_t(i)].clear();
        }
    });
    trapStep(s, obj, proc, __LINE__, [&] {
        // The header lines of a new session are empty, and only their setter
        // (projectfiles) writes them; the lines below are emptied here, the
        // table's one door in this layer, which opens to this write alone.
        s.ProjectLines.emptyBelowHeader({});
    });
    trapStep(s, obj, proc, __LINE__, [&] {
        s.sd[sdv::ProductTitle] = "QOR";
        s.IntVars[iv::CalcMenuLocked] = 0;
        s.IntVars[iv::ConvertMenuOn] = 0;
        s.IntVars[iv::LargeGridLimitOn] = 1;
        s.IntVars[iv::PipeDialogExtrasOn] = 1;
        s.NewLine = "\r\n";
    });
    trapStep(s, obj, proc, __LINE__, [&] {
        // The details go both into the session and into the user slots. With no install file, the
        // phone line reads "Tel: Fax:".
        const CompanyDetails c = readCompanyDetails(s);
        s.Company = c;
        s.sd[sdv::UserCompanyName] = c.name;
        // UserAddressLines is the first of five consecutive slots, one per address line.
        for (int i = 0; i < 5; ++i) s.sd[size_t(sdv::UserAddressLines + i)] = c.address[i];
        s.sd[sdv::UserPhoneFax] = "Tel:" + c.telephone + " Fax:" + c.fax;
        s.sd[sdv::UserNumber] = c.userNumber;
    });
    trapStep(s, obj, proc, __LINE__, [&] {
        s.sd[sdv::PipeDataFolder] = s.ProgramFolder;
        s.sd[sdv::PipeDataHomeFolder] = s.ProgramFolder;
        s.sd[sdv::PipeDataFileName] = "STD_PIPE.PDT";
        s.sd[sdv::ViewTitle] = "Plan";
    });
    trapStep(s, obj, proc, __LINE__, [&] {
        s.IntVars[iv::WeldedElbowSize] = 65;
        s.IntVars[iv::NfpaType] = 1;
        s.FloatVars[fv::HighVelocityLimit] = 10.0;
    });
    trapStep(s, obj, proc, __LINE__, [&] {
        static constexpr int colours[16] = {0, 0, 3, 4, 5, 1, 10, 11, 12, 13, 1, 2, 3, 4, 5, 6};
        // PipeSizeColours starts sixteen consecutive slots, filled in table order.
        for (int i = 0; i < 16; ++i) s.IntVars[size_t(iv::PipeSizeColours + i)] = colours[i];
    });
    trapStep(s, obj, proc, __LINE__, [&] {
        s.FloatVars[fv::MinVelocity] = 0.0;
        s.FloatVars[fv::MaxVelocity] = 6.0;
        s.FloatVars[fv::MaxPressureDrop] = 1.0;
        s.FloatVars[fv::SizingMaxLossPerMetre] = 50.0;
        s.FloatVars[fv::SizingMaxLoss] = 5.0;
        s.FloatVars[fv::SizingMinSize] = 25.0;
        s.IntVars[iv::SizingCriterion] = 1;
    });
    trapStep(s, obj, proc, __LINE__, [&] {
        s.sd[sdv::ReportFont] = "Courier New";
        s.sd[sdv::ScreenFont] = "Arial";
        s.FloatVars[fv::PageWidth] = 19.7;
        s.FloatVars[fv::PageHeight] = 28.4;
    });
    trapStep(s, obj, proc, __LINE__, [&] {
        // printerCount is tested before it is called, so a host that provides no counter gives
        // false instead of a call on an empty function.
        s.HavePrinter = s.hosts.printerCount && s.hosts.printerCount() > 0;
    });
    trapStep(s, obj, proc, __LINE__, [&] {
        const std::string config = AddBackSlash(s.ProgramFolder, "\\") + "QOR_config.ini";
        // Returning ends only this step. LocalPrinterOn then keeps whatever value it had.
        if (!FileExists(config)) return;
        CIniFile ini(s, true);
        ini.Init(config);
        // Only the exact text "True" turns it on. "true" or "TRUE" turns it off.
        s.LocalPrinterOn = ini.GetStringValue("Config", "UseLocalPrinter") == "True";
    });
}

} // namespace qor
