#include "calculation/save_operating_heads.h"

#include "checker/edit_road.h"
#include "checker/pipe_line.h"
#include "core/file_helpers.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/uihost.h"
#include "projectfiles/project_file.h"
#include "projectfiles/save_request.h"

namespace qor {

namespace {

// Empties the composition registers on every way out, so that later edits
// write their lines into ProjectLines again.
struct ComposeTags {
    Session& s;
    ~ComposeTags() {
        s.sd[sdv::ComposedPipeLine].clear();
        s.sd[sdv::ComposeOnlyTag].clear();
    }
};

bool sameFile(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    return resolvePath(a) == resolvePath(b);
}

} // namespace

SaveHeadsResult SaveOperatingHeads(Session& s, const std::function<void()>& answered) {
    if (s.IntVars[iv::RecheckNeeded] != 0 || s.IntVars[iv::OperatingHeadCount] <= 0) return SaveHeadsResult::NotOffered;

    const MsgReply reply = msgBox(s, "Do you wish to save the operating heads in to a new QOR Project file?",
                                  MsgButtons::YesNo, MsgIcon::Question, "Save the operating heads");
    if (answered) answered();
    if (reply != MsgReply::Yes) return SaveHeadsResult::Declined;

    SaveDialogSettings d;
    d.fileName = "";
    d.filter = s.sd[sdv::ProductTitle] + " Files|*.QOR";
    d.filterIndex = 1;
    d.title = "New QOR Project file name";
    d.initialFolder = DirExists(s.ProjectFolder) ? s.ProjectFolder : s.UserDocFolder;
    SaveFileDialog* dialog = s.hosts.saveDialog;
    const std::string path = dialog ? dialog->showSaveAs(d) : std::string();

    ComposeTags tags{s};
    if (path.empty()) return SaveHeadsResult::NoFile;
    // Writing the part over the open project's own file would leave the
    // project on disk with only these heads while it looks saved.
    if (sameFile(path, s.sd[sdv::ProjectFilePath])) {
        msgBox(s, "This is the file of the open project. Choose another name for the operating heads.", MsgButtons::OK,
               MsgIcon::Exclamation, "Save the operating heads");
        return SaveHeadsResult::OwnFile;
    }
    s.sd[sdv::ComposeOnlyTag] = path;
    PartSave(s, s.sd[sdv::ComposeOnlyTag], makePipeLine);
    // The undo step (and an autosave it may bring) sees ordinary registers.
    s.sd[sdv::ComposedPipeLine].clear();
    s.sd[sdv::ComposeOnlyTag].clear();
    EditCommit c;
    c.label = "File " + path + " saved with" + numText((long long)s.IntVars[iv::OperatingHeadCount]) + " heads";
    c.changed = MarksChanged::No;
    commitEdit(s, c);
    return SaveHeadsResult::Saved;
}

} // namespace qor
