// The main window: the drive, folder and file lists, the facts and fields of
// the selected file's tag, and the Save, Remove and Close buttons.
#pragma once

#include "tag/ID3v2.h"
#include "tag/format/Fields.h"

#include <QWidget>

#include <array>
#include <memory>
#include <string>

class QCloseEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class TDiskFollower;
class TDriveList;
class TFieldEdit;
class TFileList;
class TFolderList;
class TPathOpener;

class TMainForm : public QWidget {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // Opens a file (its folder in the lists, the file chosen and shown) or
    // a folder, given on the command line or dropped on the window. A path
    // that cannot be opened is told in an error box; the lists stay.
    void OpenPath(const std::string& path);

private slots:
    void CloseButtonClick();
    void FormCreate();
    void FileListChange();
    void FormClose();
    void SaveButtonClick();
    void RemoveButtonClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    void SetTabOrder();
    void ConnectEvents();
    void ClearFields();
    // The three boxes of the tag information alone.
    void ClearFacts();
    // Shows the tag of the file at the path (none: the boxes empty), and
    // counts the boxes as unedited.
    void ShowFile(const std::string& path);
    // The tag information alone, for the file as it stands now.
    void ShowFacts();
    // Shows in the tag information that the file could not be read, and why.
    void ShowUnreadable(const std::string& path);
    // Copies the boxes into TagObject and writes it to the file; false, after
    // its message, when that fails.
    bool SaveFields(const std::string& path);
    // Whether the shown file's edits may go: none were made, or the user
    // saved them or let them go. False when the user cancels, or the save
    // fails; the window then stays as it is.
    bool MayLeaveEdits();

    // Reads the shown file's tag again (another program changed it): the
    // tag information, and the fields whose boxes the user has not edited.
    void ShowTagAgain();
    // Whether a box holds another text than the window showed in it.
    bool HasEdits() const;
    // The texts as read for the save to check: none for an edited box.
    TID3v2::ShownTexts ShownForSave() const;

    TDriveList* DriveList;
    TFolderList* FolderList;
    TFileList* FileList;
    QPushButton* CloseButton;
    QFrame* InfoBevel;
    QLabel* IconImage;
    QLabel* TagExistsLabel;
    QLineEdit* TagExistsValue;
    QLabel* VersionLabel;
    QLineEdit* VersionValue;
    QLabel* SizeLabel;
    QLineEdit* SizeValue;
    QLabel* TitleLabel;
    TFieldEdit* TitleEdit;
    QLabel* ArtistLabel;
    TFieldEdit* ArtistEdit;
    QLabel* AlbumLabel;
    TFieldEdit* AlbumEdit;
    QLabel* TrackLabel;
    TFieldEdit* TrackEdit;
    QLabel* YearLabel;
    TFieldEdit* YearEdit;
    QLabel* GenreLabel;
    TFieldEdit* GenreEdit;
    QLabel* CommentLabel;
    TFieldEdit* CommentEdit;
    QPushButton* RemoveButton;
    QPushButton* SaveButton;

    // The one tag object, for as long as the window is open.
    std::unique_ptr<TID3v2> TagObject;
    // The file whose tag the boxes show, and the seven texts as read that
    // the boxes were last given, so that a save can tell whether the file
    // still holds them.
    std::string ShownPath;
    std::array<std::string, ID3v2::kSlotCount> ShownTexts{};
    // Opening a path given, and following the disk.
    std::unique_ptr<TPathOpener> PathOpener;
    TDiskFollower* DiskFollower = nullptr;

    // The seven fields' edit boxes above, in slot order, so that every
    // field goes through the one table of fields.
    std::array<TFieldEdit*, ID3v2::kSlotCount> FieldEdits{};
    TFieldEdit* FieldEdit(ID3v2::Slot slot) const { return FieldEdits[slot]; }
};
