// CSmartComboBox: type-ahead completion for an editable combo box from its own
// entries, and an optional history of accepted texts (most recent first, at
// most MaxCount) kept in the settings store under section KeyName as values
// "Hist0", "Hist1" ...
#pragma once
#include <QObject>
#include <QPointer>
#include <string>

#include <QComboBox>

namespace qor {

class CAppSettings;
struct Session;

namespace smartComboErr {
inline constexpr int InvalidAppSettings = 18061;  // "Invalid AppSettings object"
inline constexpr int InvalidComboBox = 18062;     // "Invalid ComboBox object"
inline constexpr int NotPersistent = 18063;       // "The object was not configured for persistence"
inline constexpr int InvalidKeyName = 18064;      // "Invalid KeyName value"
inline constexpr int InvalidMaxCount = 18065;     // "Invalid MaxCount value"
inline constexpr int ComponentFailure = 18067;    // "CSmartComboBox component failure"
} // namespace smartComboErr

// Errors are QorError with the numbers above and the source
// "QOR.CSmartComboBox". The store is not owned; the destructor writes nothing.
class CSmartComboBox : public QObject {
    Q_OBJECT
public:
    // A failure of the predictive text goes to the session's error log.
    explicit CSmartComboBox(const Session& s, QObject* parent = nullptr);

    void Init(QComboBox* comboBox, bool persistent, bool predictiveText, CAppSettings* appSettings,
              const std::string& keyName, int maxCount);

    CAppSettings* AppSettings() const { return appSettings_; }
    void setAppSettings(CAppSettings* settings);
    QComboBox* ComboBox() const { return combo_.data(); }
    void setComboBox(QComboBox* comboBox);
    const std::string& KeyName() const { return keyName_; }
    void setKeyName(const std::string& name);
    int MaxCount() const { return maxCount_; }
    void setMaxCount(int count);
    bool Persistent() const { return persistent_; }
    void setPersistent(bool on) { persistent_ = on; }
    bool PredictiveText() const { return predictive_; }
    void setPredictiveText(bool on) { predictive_ = on; }

    // Puts the box's text first in the list (case-blind duplicates removed).
    void AddCurrentItem();
    // Appends the stored history to the list; the first entry becomes the text.
    void Load();
    // Writes the list as the history, emptying the slots up to MaxCount.
    void Save();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const Session& s_;
    void bind(QComboBox* comboBox);
    void m_oComboBox_Change();
    void m_oComboBox_KeyDown(int keyCode);
    void requirePersistent() const;

    QPointer<QComboBox> combo_;
    bool persistent_ = false;
    bool predictive_ = true;
    CAppSettings* appSettings_ = nullptr;
    int maxCount_ = 10;
    std::string keyName_ = "SmartComboBox";
    bool m_bAutoComplete = false;
    bool inChange_ = false;
};

} // namespace qor
