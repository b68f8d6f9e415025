/*
 * Gives an editable combo box type-ahead completion from its own entries, plus an optional history
 * kept in the settings store. bind connects the box's text changes and key presses to this object.
 * The key filter decides whether the next text change may complete, and the change handler fills
 * in the rest of the first matching entry. AddCurrentItem moves the accepted text to the front of
 * the list, and Load and Save move the list to and from the values Hist0, Hist1 and so on under
 * keyName_. Each public operation runs inside op.
 */
#include "projectdata/ui/smart_combo_box.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStringList>

#include "core/app_settings.h"
#include "platform/errors.h"
#include "core/error_log.h"
#include "platform/ui/qt_text.h"

namespace qor {

namespace {
constexpr const char* Source = "QOR.CSmartComboBox";

// Runs the operation through classOperation, with this source and the component-failure number and
// text.
template <class F>
auto op(F&& f) {
    return classOperation(Source, smartComboErr::ComponentFailure, "CSmartComboBox component failure",
                          std::forward<F>(f));
}

[[noreturn]] void raise(int number, const char* text) { throw QorError(number, Source, text); }

std::string histName(int i) { return "Hist" + std::to_string(i); }
} // namespace

CSmartComboBox::CSmartComboBox(const Session& s, QObject* parent) : QObject(parent), s_(s) {}

void CSmartComboBox::bind(QComboBox* comboBox) {
    // Rebinding first detaches the old box's signal and both filters, so the old box no longer
    // drives completion.
    if (combo_) {
        combo_->disconnect(this);
        combo_->removeEventFilter(this);
        if (combo_->lineEdit()) combo_->lineEdit()->removeEventFilter(this);
    }
    combo_ = comboBox;
    // Our completion replaces the box's own, which would otherwise complete too.
    comboBox->setCompleter(nullptr);
    connect(comboBox, &QComboBox::editTextChanged, this, [this] { m_oComboBox_Change(); });
    // Filtering both the box and its line edit catches keys whichever of the two has focus.
    comboBox->installEventFilter(this);
    if (comboBox->lineEdit()) comboBox->lineEdit()->installEventFilter(this);
}

void CSmartComboBox::Init(QComboBox* comboBox, bool persistent, bool predictiveText, CAppSettings* appSettings,
                          const std::string& keyName, int maxCount) {
    op([&] {
        if (!comboBox) raise(smartComboErr::InvalidComboBox, "Invalid ComboBox object");
        bind(comboBox);
        persistent_ = persistent;
        predictive_ = predictiveText;
        // A box that is not persistent needs no store, key or count, so those stay unchecked and
        // keep their earlier values.
        if (!persistent) return;
        if (!appSettings) raise(smartComboErr::InvalidAppSettings, "Invalid AppSettings object");
        appSettings_ = appSettings;
        if (keyName.empty()) raise(smartComboErr::InvalidKeyName, "Invalid KeyName value");
        keyName_ = keyName;
        if (maxCount < 1) raise(smartComboErr::InvalidMaxCount, "Invalid MaxCount value");
        maxCount_ = maxCount;
    });
}

void CSmartComboBox::setAppSettings(CAppSettings* settings) {
    op([&] {
        if (!settings) raise(smartComboErr::InvalidAppSettings, "Invalid AppSettings object");
        appSettings_ = settings;
    });
}

void CSmartComboBox::setComboBox(QComboBox* comboBox) {
    op([&] {
        if (!comboBox) raise(smartComboErr::InvalidComboBox, "Invalid ComboBox object");
        bind(comboBox);
    });
}

void CSmartComboBox::setKeyName(const std::string& name) {
    op([&] {
        if (name.empty()) raise(smartComboErr::InvalidKeyName, "Invalid KeyName value");
        keyName_ = name;
    });
}

void CSmartComboBox::setMaxCount(int count) {
    op([&] {
        if (count < 1) raise(smartComboErr::InvalidMaxCount, "Invalid MaxCount value");
        maxCount_ = count;
    });
}

void CSmartComboBox::requirePersistent() const {
    if (!persistent_) raise(smartComboErr::NotPersistent, "The object was not configured for persistence");
}

bool CSmartComboBox::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        // The key code in the keyboard's numbering: Delete 46, Backspace 8.
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Other keys pass on as their Qt codes; KeyDown only tests for 46 and 8.
        m_oComboBox_KeyDown(key == Qt::Key_Delete ? 46 : key == Qt::Key_Backspace ? 8 : key);
    }
    // The base result is returned, so the key is never consumed and the box still handles it.
    return QObject::eventFilter(watched, event);
}

void CSmartComboBox::m_oComboBox_KeyDown(int keyCode) {
    // Delete or Backspace turns completion off until some other key is pressed, so a deleted tail
    // is not filled in again; with predictive text off, the flag is left as it is.
    if (predictive_) m_bAutoComplete = keyCode != 46 && keyCode != 8;
}

void CSmartComboBox::m_oComboBox_Change() {
    // A notification has no caller to take an error: it goes to the log.
    if (inChange_ || !combo_ || !predictive_ || !m_bAutoComplete) return;
    // setEditText below emits editTextChanged again, and this flag stops that nested call.
    inChange_ = true;
    try {
        const QString text = combo_->currentText();
        // With the entry "Pump A" and "pu" typed, the match is found because MatchStartsWith
        // without MatchCaseSensitive ignores case; the text becomes "pu" plus "mp A", and
        // characters 2 to 5 are selected, so the next key replaces the tail.
        const int row = text.isEmpty() ? -1 : combo_->findText(text, Qt::MatchStartsWith);
        if (row >= 0) {
            const QString entry = combo_->itemText(row);
            const int n = int(text.size());
            combo_->setEditText(text + entry.mid(n));
            if (QLineEdit* le = combo_->lineEdit()) le->setSelection(n, int(entry.size()) - n);
        }
    } catch (const std::exception& e) {
        WriteErrorLog(s_, e.what(), "CSmartComboBox.m_oComboBox_Change", 0);
    }
    inChange_ = false;
}

void CSmartComboBox::AddCurrentItem() {
    op([&] {
        requirePersistent();
        // Completion is off, so the clear, addItems and setEditText below do not trigger it.
        m_bAutoComplete = false;
        if (!combo_) raise(smartComboErr::InvalidComboBox, "Invalid ComboBox object");
        const QString t = combo_->currentText();
        if (t.isEmpty()) return;
        QStringList rest;
        bool removed = false;
        for (int i = 0; i < combo_->count(); ++i) {
            const QString e = combo_->itemText(i);
            // Only the first case-blind match is dropped: with the list "a", "B", "A" and the text
            // "b", rest is "a", "A", and with MaxCount 2 the list becomes "b", "a".
            if (!removed && e.compare(t, Qt::CaseInsensitive) == 0) {
                removed = true;
                continue;
            }
            rest << e;
        }
        QStringList list{t};
        for (int i = 0; i < rest.size() && i < maxCount_ - 1; ++i) list << rest[i];
        combo_->clear();
        combo_->addItems(list);
        combo_->setEditText(t);
    });
}

void CSmartComboBox::Load() {
    op([&] {
        requirePersistent();
        if (!combo_) raise(smartComboErr::InvalidComboBox, "Invalid ComboBox object");
        if (!appSettings_) throw std::runtime_error("no settings store");
        for (int i = 0; i < maxCount_; ++i) {
            // Values that are not strings or are empty are skipped, and the rest are appended
            // after any items already in the box.
            const SettingValue v = appSettings_->GetSetting(keyName_, histName(i), std::string());
            const std::string* text = std::get_if<std::string>(&v);
            if (text && !text->empty()) combo_->addItem(qtFromCp1252(*text));
        }
        if (combo_->count() > 0 && !combo_->itemText(0).isEmpty()) combo_->setEditText(combo_->itemText(0));
    });
}

void CSmartComboBox::Save() {
    op([&] {
        requirePersistent();
        if (!combo_) raise(smartComboErr::InvalidComboBox, "Invalid ComboBox object");
        if (!appSettings_) throw std::runtime_error("no settings store");
        const int n = combo_->count();
        for (int i = 0; i < n; ++i)
            appSettings_->SaveSetting(keyName_, histName(i), pathFromQt(combo_->itemText(i)));
        // Slots from the list's count up to MaxCount are emptied, so a shorter list clears older
        // history; a list longer than MaxCount is written out in full.
        for (int i = n; i < maxCount_; ++i) appSettings_->SaveSetting(keyName_, histName(i), std::string());
    });
}

} // namespace qor
