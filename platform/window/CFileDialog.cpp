/*
 * Runs Qt's file dialog for a single file and translates both ways: the framework's filter string
 * into Qt's name filters, and paths between CString and QString by their bytes. DoModal builds the
 * dialog afresh on each call from the members set beforehand, so the title, name check and check
 * box settings must be in place before it runs. The path and the check box state are written back
 * only when the dialog was accepted; a cancelled one leaves both as they were.
 */
#include "platform/window/CFileDialog.h"

#include "platform/window/CWnd.h"
#include "platform/window/qt/QtString.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QRegularExpression>

#include <algorithm>
#include <filesystem>

namespace {

struct Filter {
    QString text;   // "PNG Pictures (*.png)"
    QString suffix; // "png", the first pattern's extension
};

// "Name|*.a;*.b|Other|*.c||" as Qt's name filters, "Name (*.a *.b)".
std::vector<Filter> ParseFilter(const QString& filter) {
    // "A|*.a;*.b||" splits into "A", "*.a;*.b", "" and "": the first pair makes one filter, and
    // the empty name of the second ends the loop. A last name without a patterns part is not read
    // at all.
    std::vector<Filter> filters;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) {
            break;
        }
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        QString name = parts[i];
        // Qt reads the patterns from the parentheses of the name.
        name.remove(QRegularExpression(QStringLiteral("\\s*\\([^)]*\\)$")));
        Filter f;
        f.text = name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
        // The first pattern alone decides: "*.jpg;*.jpeg" gives "jpg". A pattern that does not
        // start with "*." leaves the suffix empty, so nothing is appended to a typed name.
        if (!patterns.isEmpty() && patterns.front().startsWith(QStringLiteral("*."))) {
            f.suffix = patterns.front().mid(2);
        }
        filters.push_back(f);
    }
    return filters;
}

// The name chosen: the bytes of its path, whatever their encoding.
CString ChosenName(const QString& file) {
    return CString::FromUtf8(QFile::encodeName(file).toStdString());
}

// Checks the name chosen before Qt's dialog closes or asks to replace it.
class CheckedFileDialog : public QFileDialog {
public:
    CheckedFileDialog(QWidget* parent, const QString& caption,
                      const std::function<bool(const CString&)>& check)
        : QFileDialog(parent, caption), m_check(check) {}

    // The base accept is what asks about replacing and closes the dialog, so returning before it
    // leaves the dialog open with the user's entry in place. Without a check, or with nothing
    // selected, the decision is left to the base.
    void accept() override {
        const QStringList files = selectedFiles();
        if (m_check && !files.isEmpty() && !m_check(ChosenName(files.constFirst()))) {
            return;
        }
        QFileDialog::accept();
    }

private:
    // A reference, not a copy: the function must outlive the dialog. DoModal passes its own
    // member, which does; a temporary would dangle.
    const std::function<bool(const CString&)>& m_check;
};

// The dialog's name filters from filter, each giving its suffix to a name
// typed without one (defExt without filters). Returns the filters' texts.
QStringList SetFilters(QFileDialog& dialog, const CString& filter, const CString& defExt) {
    const std::vector<Filter> filters = ParseFilter(QString::fromStdWString(filter.Str()));
    QStringList names;
    for (const Filter& f : filters) {
        names << f.text;
    }
    if (!names.isEmpty()) {
        dialog.setNameFilters(names);
    }
    // Set by hand for the first filter, because filterSelected comes only when another one is
    // chosen. With filters present defExt is ignored, even if the first filter has no suffix.
    dialog.setDefaultSuffix(!filters.empty() ? filters.front().suffix
                                             : QString::fromStdWString(defExt.Str()));
    // The filters are captured by copy, since the local vector is gone by the time the signal
    // fires. The dialog can be captured by reference because it is also the sender, and the
    // connection ends with it.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, filters](const QString& name) {
                         for (const Filter& f : filters) {
                             if (f.text == name) {
                                 dialog.setDefaultSuffix(f.suffix);
                             }
                         }
                     });
    return names;
}

// A folder's and a file's name as Qt takes them; the one chosen comes back
// as bytes (ChosenName).
void SelectGivenName(QFileDialog& dialog, const CString& fileName) {
    // "scenes/a.txt" opens the folder "scenes" with "a.txt" selected; a bare "a.txt" leaves the
    // dialog's folder alone.
    const std::filesystem::path given(fileName.ToFileName());
    if (given.has_parent_path()) {
        dialog.setDirectory(
            QFile::decodeName(QByteArray::fromStdString(given.parent_path().native())));
    }
    dialog.selectFile(QFile::decodeName(QByteArray::fromStdString(given.filename().native())));
}

} // namespace

CFileDialog::CFileDialog(BOOL bOpenFileDialog, const wchar_t* lpszDefExt,
                         const wchar_t* lpszFileName, const wchar_t* lpszFilter, CWnd* pParentWnd)
    : m_open(bOpenFileDialog != FALSE), m_defExt(lpszDefExt), m_fileName(lpszFileName),
      m_filter(lpszFilter), m_parent(pParentWnd) {}

int CFileDialog::DoModal() {
    QWidget* parent = m_parent != nullptr ? m_parent->GetWidget() : nullptr;
    const QString caption = !m_title.IsEmpty() ? ToQString(m_title)
                            : m_open           ? QStringLiteral("Open")
                                               : QStringLiteral("Save");
    CheckedFileDialog dialog(parent, caption, m_checkName);
    dialog.setAcceptMode(m_open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(m_open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    const QStringList names = SetFilters(dialog, m_filter, m_defExt);
    if (!m_fileName.IsEmpty()) {
        SelectGivenName(dialog, m_fileName);
    }
    QCheckBox* box = nullptr;
    if (!m_checkBoxText.IsEmpty()) {
        // Comes before the layout is asked for, as the grid used below belongs to Qt's own dialog.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        box = new QCheckBox(ToQString(m_checkBoxText), &dialog);
        box->setChecked(m_checkBoxChecked);
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
            // rowCount() is the row just below the last one, and a column span of -1 stretches the
            // box to the right edge.
            grid->addWidget(box, grid->rowCount(), 0, 1, -1);
        }
        // A name that is not among the filters gives index -1, which disables the box unless -1 is
        // listed. Without filters the box stays enabled.
        const auto follow = [this, box, names](const QString& name) {
            const int index = static_cast<int>(names.indexOf(name));
            box->setEnabled(names.isEmpty() ||
                            std::find(m_checkBoxFilters.begin(), m_checkBoxFilters.end(), index) !=
                                m_checkBoxFilters.end());
        };
        // Called once directly, for the filter the dialog starts with.
        follow(names.isEmpty() ? QString() : names.constFirst());
        QObject::connect(&dialog, &QFileDialog::filterSelected, box, follow);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return IDCANCEL;
    }
    if (box != nullptr) {
        m_checkBoxChecked = box->isChecked() && box->isEnabled();
    }
    m_pathName = ChosenName(dialog.selectedFiles().constFirst());
    return IDOK;
}
