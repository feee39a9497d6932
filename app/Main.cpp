#include "app/Main.h"

#include "app/BoxText.h"
#include "app/DesignScale.h"
#include "app/DriveList.h"
#include "app/FileList.h"
#include "app/FileSystem.h"
#include "app/FolderList.h"
#include "app/Latin1Validator.h"
#include "app/Logo.h"
#include "app/MessageBoxes.h"
#include "app/Paths.h"
#include "app/TrackNumber.h"
#include "app/Volumes.h"
#include "tag/ID3v2.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

TMainForm* MainForm = nullptr;

namespace {

// The design, at 120 pixels per inch.
constexpr int kClientWidth = 740;
constexpr int kClientHeight = 523;
constexpr int kFontHeight = 14;
constexpr int kListRowHeight = 16;
constexpr int kLogoSide = 32;
// What the user may type into each of the seven edit boxes.
constexpr int kMaxTypedLength = 250;

// The read-only boxes are flat, with a single line around them.
constexpr char kFlatBoxStyle[] = "QLineEdit { border: 1px solid palette(dark); padding: 0px 1px; }";

}  // namespace

TMainForm::TMainForm(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    CreateControls();
    SetTabOrder();
    ConnectEvents();
    FormCreate();

    // All three lists start at the process's current folder.
    const std::string start = CurrentFolder();
    DriveList->ShowFolder(start);
    FolderList->OpenFolder(start);
    CloseButton->setFocus();
}

TMainForm::~TMainForm() = default;

void TMainForm::CreateControls()
{
    const TDesignScale scale = TDesignScale::ForScreen();

    setWindowTitle(QString::fromLatin1(kApplicationTitle));
    setWindowIcon(LogoIcon());
    setFixedSize(scale.Length(kClientWidth), scale.Length(kClientHeight));
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(scale.Length(kFontHeight));
    setFont(font);

    const auto place = [&](QWidget* control, const char* name, int left, int top, int width, int height) {
        control->setObjectName(QString::fromLatin1(name));
        control->setGeometry(scale.Rect(left, top, width, height));
    };
    const auto label = [&](const char* name, const char* text, int left, int top, int width) {
        auto* control = new QLabel(QString::fromLatin1(text), this);
        control->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        place(control, name, left, top, width, 21);
        return control;
    };
    const auto valueBox = [&](const char* name, int left, int width) {
        auto* control = new QLineEdit(this);
        control->setReadOnly(true);
        control->setFocusPolicy(Qt::ClickFocus);  // selectable and copyable, never a Tab stop
        control->setStyleSheet(QString::fromLatin1(kFlatBoxStyle));
        place(control, name, left, 266, width, 19);
        return control;
    };
    const auto editBox = [&](const char* name, int left, int top, int width) {
        auto* control = new QLineEdit(this);
        control->setMaxLength(kMaxTypedLength);
        control->setValidator(new TLatin1Validator(control));
        place(control, name, left, top, width, 21);
        return control;
    };
    const auto button = [&](const char* name, const char* text, int top, int width, int height) {
        auto* control = new QPushButton(QString::fromLatin1(text), this);
        control->setAutoDefault(false);  // Enter presses no button
        control->setDefault(false);
        place(control, name, 620, top, width, height);
        return control;
    };

    const int rowHeight = scale.Length(kListRowHeight);
    DriveList = new TDriveList(MountedVolumes(), this);
    place(DriveList, "DriveList", 20, 20, 247, 22);
    FolderList = new TFolderList(rowHeight, this);
    place(FolderList, "FolderList", 20, 59, 247, 169);
    FileList = new TFileList(rowHeight, this);
    place(FileList, "FileList", 286, 20, 316, 208);

    // Made before the labels and boxes, so that it is drawn beneath them.
    InfoBevel = new QFrame(this);
    InfoBevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    place(InfoBevel, "InfoBevel", 20, 246, 582, 257);

    TagExistsLabel = label("TagExistsLabel", "Tag exists:", 39, 266, 90);
    TagExistsValue = valueBox("TagExistsValue", 138, 60);
    VersionLabel = label("VersionLabel", "Version:", 217, 266, 60);
    VersionValue = valueBox("VersionValue", 286, 60);
    SizeLabel = label("SizeLabel", "Size:", 364, 266, 51);
    SizeValue = valueBox("SizeValue", 423, 159);

    TitleLabel = label("TitleLabel", "Title:", 39, 305, 90);
    TitleEdit = editBox("TitleEdit", 138, 305, 444);
    ArtistLabel = label("ArtistLabel", "Artist:", 39, 345, 90);
    ArtistEdit = editBox("ArtistEdit", 138, 345, 444);
    AlbumLabel = label("AlbumLabel", "Album:", 39, 384, 90);
    AlbumEdit = editBox("AlbumEdit", 138, 384, 444);
    TrackLabel = label("TrackLabel", "Track:", 39, 423, 90);
    TrackEdit = editBox("TrackEdit", 138, 423, 60);
    YearLabel = label("YearLabel", "Year:", 217, 423, 60);
    YearEdit = editBox("YearEdit", 286, 423, 60);
    GenreLabel = label("GenreLabel", "Genre:", 364, 423, 51);
    GenreEdit = editBox("GenreEdit", 423, 423, 159);
    CommentLabel = label("CommentLabel", "Comment:", 39, 463, 90);
    CommentEdit = editBox("CommentEdit", 138, 463, 444);

    SaveButton = button("SaveButton", "Save", 374, 100, 31);
    RemoveButton = button("RemoveButton", "Remove", 423, 100, 31);
    CloseButton = button("CloseButton", "Close", 473, 102, 30);

    // The picture keeps its own size; only its place follows the scale.
    IconImage = new QLabel(this);
    IconImage->setPixmap(LogoPixmap(kLogoSide));
    place(IconImage, "IconImage", 650, 226, kLogoSide, kLogoSide);
    IconImage->resize(kLogoSide, kLogoSide);
}

void TMainForm::SetTabOrder()
{
    QWidget* const order[] = {DriveList,     FolderList, FileList,  TagExistsValue, VersionValue,
                              SizeValue,     TitleEdit,  ArtistEdit, AlbumEdit,     TrackEdit,
                              YearEdit,      GenreEdit,  CommentEdit, SaveButton,   RemoveButton,
                              CloseButton};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void TMainForm::ConnectEvents()
{
    connect(DriveList, &TDriveList::DriveChosen, this, [this](const std::string& folder) {
        if (!FolderList->OpenFolder(folder))
            DriveList->ShowFolder(FolderList->Folder());
    });
    connect(FolderList, &TFolderList::FolderChanged, this, [this](const std::string& folder) {
        DriveList->ShowFolder(folder);
        FileList->SetFolder(folder, FolderList->Contents().files);
    });
    connect(FileList, &TFileList::Change, this, &TMainForm::FileListChange);
    connect(SaveButton, &QPushButton::clicked, this, &TMainForm::SaveButtonClick);
    connect(RemoveButton, &QPushButton::clicked, this, &TMainForm::RemoveButtonClick);
    connect(CloseButton, &QPushButton::clicked, this, &TMainForm::CloseButtonClick);

    // Close is the window's cancel button: Escape anywhere in the window
    // clicks it.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, CloseButton, &QPushButton::click);
}

void TMainForm::CloseButtonClick()
{
    close();
}

void TMainForm::FormCreate()
{
    TagObject = std::make_unique<TID3v2>();
    ClearFields();
}

void TMainForm::FileListChange()
{
    ClearFields();
    const std::string path = FileList->SelectedPath();
    if (path.empty())
        return;
    if (!FileExists(path)) {
        ShowMessage(this, QStringLiteral("The file does not exist: ") + PathForDisplay(path));
        return;
    }
    if (!TagObject->ReadTag(path)) {
        ShowMessage(this, QStringLiteral("Can not read tag from the file: ") + PathForDisplay(path));
        return;
    }
    if (!TagObject->Exists()) {
        TagExistsValue->setText(QStringLiteral("No"));
        return;
    }
    TagExistsValue->setText(QStringLiteral("Yes"));
    VersionValue->setText(QStringLiteral("2.") + QString::number(TagObject->Version()));
    SizeValue->setText(QString::number(TagObject->Size()) + QStringLiteral(" bytes"));
    TitleEdit->setText(BoxText(TagObject->Title()));
    ArtistEdit->setText(BoxText(TagObject->Artist()));
    AlbumEdit->setText(BoxText(TagObject->Album()));
    if (TagObject->Track() > 0)
        TrackEdit->setText(QString::number(TagObject->Track()));
    YearEdit->setText(BoxText(TagObject->Year()));
    GenreEdit->setText(BoxText(TagObject->Genre()));
    CommentEdit->setText(BoxText(TagObject->Comment()));
}

void TMainForm::FormClose()
{
    TagObject.reset();
}

void TMainForm::SaveButtonClick()
{
    TagObject->SetTitle(TagText(TitleEdit->text()));
    TagObject->SetArtist(TagText(ArtistEdit->text()));
    TagObject->SetAlbum(TagText(AlbumEdit->text()));
    TagObject->SetTrack(TrackNumber(TrackEdit->text()));
    TagObject->SetYear(TagText(YearEdit->text()));
    TagObject->SetGenre(TagText(GenreEdit->text()));
    TagObject->SetComment(TagText(CommentEdit->text()));

    const std::string path = FileList->SelectedPath();
    if (!FileExists(path) || !TagObject->WriteTag(path))
        ShowMessage(this, QStringLiteral("Can not save tag to the file: ") + PathForDisplay(path));
    // The boxes show the file as it now stands, saved or not.
    FileListChange();
}

void TMainForm::RemoveButtonClick()
{
    const std::string path = FileList->SelectedPath();
    if (!FileExists(path) || !TagObject->RemoveTag(path)) {
        ShowMessage(this, QStringLiteral("Can not remove tag from the file: ") + PathForDisplay(path));
        return;
    }
    ClearFields();
}

void TMainForm::ClearFields()
{
    for (QLineEdit* box : {TagExistsValue, VersionValue, SizeValue, TitleEdit, ArtistEdit, AlbumEdit, TrackEdit,
                           YearEdit, GenreEdit, CommentEdit})
        box->clear();
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    FormClose();
    event->accept();
}
