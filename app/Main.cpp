/*
 * Builds the main window and ties its lists, boxes and buttons to one tag object. Choosing a drive
 * opens a folder, an opened folder refills the file list, and a change in the file list runs
 * FileListChange, which reads the tag and fills the boxes. Saving goes the other way, from the
 * boxes through the tag object to the file, and then reads the file again. The tag object lives
 * from FormCreate until the window closes.
 */
#include "app/Main.h"

#include "app/BoxText.h"
#include "app/DesignScale.h"
#include "app/DriveList.h"
#include "app/FieldEdit.h"
#include "app/FileList.h"
#include "app/FileSystem.h"
#include "app/FolderList.h"
#include "app/Logo.h"
#include "app/MessageBoxes.h"
#include "app/Paths.h"
#include "app/PushButton.h"
#include "app/Volumes.h"
#include "tag/ID3v2.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

#include <vector>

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

QString Name(std::string_view text)
{
    // The length is passed because a string_view need not end in a zero byte.
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// At the design resolution: label left and width, box left and width, and
// their top.
const std::array<TMainForm::FieldControls, ID3v2::kSlotCount> TMainForm::kFieldControls = {{
    {&TMainForm::TitleLabel, &TMainForm::TitleEdit, 39, 90, 138, 444, 305},
    {&TMainForm::ArtistLabel, &TMainForm::ArtistEdit, 39, 90, 138, 444, 345},
    {&TMainForm::AlbumLabel, &TMainForm::AlbumEdit, 39, 90, 138, 444, 384},
    {&TMainForm::TrackLabel, &TMainForm::TrackEdit, 39, 90, 138, 60, 423},
    {&TMainForm::YearLabel, &TMainForm::YearEdit, 217, 60, 286, 60, 423},
    {&TMainForm::GenreLabel, &TMainForm::GenreEdit, 364, 51, 423, 159, 423},
    {&TMainForm::CommentLabel, &TMainForm::CommentEdit, 39, 90, 138, 444, 463},
}};

TMainForm::TMainForm(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    // The controls come first, since the three calls after it use them. The events are connected
    // before a folder is opened below, because the file list is filled only through FolderChanged.
    CreateControls();
    SetTabOrder();
    ConnectEvents();
    FormCreate();

    // All three lists start at the process's current folder.
    const std::string start = CurrentFolder();
    // Opening the folder sets the drive as well, but only when it succeeds; this call covers a
    // start folder that cannot be read.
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
    // The size is fixed because the controls sit at absolute places and no layout would move them.
    setFixedSize(scale.Length(kClientWidth), scale.Length(kClientHeight));
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(scale.Length(kFontHeight));
    setFont(font);

    // Takes design units and scales them, so callers pass the numbers of the design unchanged.
    const auto place = [&](QWidget* control, const char* name, int left, int top, int width, int height) {
        control->setObjectName(QString::fromLatin1(name));
        control->setGeometry(scale.Rect(left, top, width, height));
    };
    const auto label = [&](const QString& name, const QString& text, int left, int top, int width) {
        auto* control = new QLabel(text, this);
        control->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // The pointer from qPrintable lasts only until this statement ends, which is enough
        // because place copies the name into a QString.
        place(control, qPrintable(name), left, top, width, 21);
        return control;
    };
    // A screen reader names a box by its label's text, without the colon.
    const auto valueBox = [&](const char* name, const QLabel* named, int left, int width) {
        auto* control = new QLineEdit(this);
        control->setReadOnly(true);
        control->setFocusPolicy(Qt::ClickFocus);  // selectable and copyable, never a Tab stop
        control->setStyleSheet(QString::fromLatin1(kFlatBoxStyle));
        // Drops the last character, so "Tag exists:" gives "Tag exists". The label must therefore
        // end in its colon.
        control->setAccessibleName(named->text().chopped(1));
        // The read-only boxes share one line of the form, so top and height are fixed here.
        place(control, name, left, 266, width, 19);
        return control;
    };
    const auto button = [&](const char* name, const char* text, int top, int width, int height) {
        auto* control = new TPushButton(QString::fromLatin1(text), this);
        control->setAccessibleName(control->text());
        place(control, name, 620, top, width, height);
        return control;
    };

    const int rowHeight = scale.Length(kListRowHeight);
    DriveList = new TDriveList(MountedVolumes(), this);
    place(DriveList, "DriveList", 20, 20, 247, 22);
    DriveList->setAccessibleName(QStringLiteral("Drive"));
    FolderList = new TFolderList(rowHeight, this);
    place(FolderList, "FolderList", 20, 59, 247, 169);
    FolderList->setAccessibleName(QStringLiteral("Folders"));
    FileList = new TFileList(rowHeight, this);
    place(FileList, "FileList", 286, 20, 316, 208);
    FileList->setAccessibleName(QStringLiteral("Files"));

    // Made before the labels and boxes, so that it is drawn beneath them.
    InfoBevel = new QFrame(this);
    InfoBevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    place(InfoBevel, "InfoBevel", 20, 246, 582, 257);

    TagExistsLabel = label(QStringLiteral("TagExistsLabel"), QStringLiteral("Tag exists:"), 39, 266, 90);
    TagExistsValue = valueBox("TagExistsValue", TagExistsLabel, 138, 60);
    VersionLabel = label(QStringLiteral("VersionLabel"), QStringLiteral("Version:"), 217, 266, 60);
    VersionValue = valueBox("VersionValue", VersionLabel, 286, 60);
    SizeLabel = label(QStringLiteral("SizeLabel"), QStringLiteral("Size:"), 364, 266, 51);
    SizeValue = valueBox("SizeValue", SizeLabel, 423, 159);

    for (const ID3v2::Field& field : ID3v2::kFields) {
        // The table is indexed by the field's slot, not by its position in kFields, so the rows of
        // kFieldControls must stay in slot order.
        const FieldControls& at = kFieldControls[field.slot];
        // A field named "Title" gives the objects "TitleLabel" and "TitleEdit" and the caption
        // "Title:".
        const QString name = Name(field.name);
        this->*at.label =
            label(name + QStringLiteral("Label"), name + QLatin1Char(':'), at.labelLeft, at.top, at.labelWidth);
        auto* edit = new TFieldEdit(kMaxTypedLength, this);
        edit->setAccessibleName(name);
        place(edit, qPrintable(name + QStringLiteral("Edit")), at.boxLeft, at.top, at.boxWidth, 21);
        // Stored through a member pointer, so TitleEdit and its siblings are set by this loop and
        // are not valid before it has run.
        this->*at.edit = edit;
    }

    SaveButton = button("SaveButton", "Save", 374, 100, 31);
    RemoveButton = button("RemoveButton", "Remove", 423, 100, 31);
    CloseButton = button("CloseButton", "Close", 473, 102, 30);

    // The picture keeps its own size; only its place follows the scale.
    IconImage = new QLabel(this);
    IconImage->setPixmap(LogoPixmap(kLogoSide));
    place(IconImage, "IconImage", 650, 226, kLogoSide, kLogoSide);
    // Has to follow place, whose setGeometry sets the size along with the position.
    IconImage->resize(kLogoSide, kLogoSide);
}

void TMainForm::SetTabOrder()
{
    // The read-only boxes take focus by click only, so Tab passes over them. Their place in the
    // chain still matters: Tab from a clicked one moves on to the fields.
    std::vector<QWidget*> order = {DriveList, FolderList, FileList, TagExistsValue, VersionValue, SizeValue};
    for (const ID3v2::Field& field : ID3v2::kFields)
        order.push_back(FieldEdit(field.slot));
    order.insert(order.end(), {SaveButton, RemoveButton, CloseButton});
    // Each call links one pair, so the chain is built from front to back: drive to folder, folder
    // to file, and so on.
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void TMainForm::ConnectEvents()
{
    connect(DriveList, &TDriveList::DriveChosen, this, [this](const std::string& folder) {
        // When the folder does not open, the drive box goes back to the drive of the folder still
        // shown. On success nothing is needed here, as FolderChanged updates it.
        if (!FolderList->OpenFolder(folder))
            DriveList->ShowFolder(FolderList->Folder());
    });
    connect(FolderList, &TFolderList::FolderChanged, this, [this](const std::string& folder) {
        DriveList->ShowFolder(folder);
        // SetFolder raises Change with no file selected, which empties the boxes through
        // FileListChange.
        FileList->SetFolder(folder, FolderList->Contents().files);
    });
    connect(FileList, &TFileList::Change, this, &TMainForm::FileListChange);
    connect(SaveButton, &QPushButton::clicked, this, &TMainForm::SaveButtonClick);
    connect(RemoveButton, &QPushButton::clicked, this, &TMainForm::RemoveButtonClick);
    connect(CloseButton, &QPushButton::clicked, this, &TMainForm::CloseButtonClick);

    // Close is the window's cancel button: Escape anywhere in the window
    // clicks it.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Goes through the button's click, so Escape and the button close the window along the same
    // path.
    connect(escape, &QShortcut::activated, CloseButton, &QPushButton::click);
}

void TMainForm::CloseButtonClick()
{
    // Leads to closeEvent, where the tag object is released.
    close();
}

void TMainForm::FormCreate()
{
    TagObject = std::make_unique<TID3v2>();
    ClearFields();
}

void TMainForm::FileListChange()
{
    // Cleared before anything can fail, so that each early return below leaves no text from the
    // file selected before.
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
        // Without a tag only this box is filled; version, size and fields stay empty.
        TagExistsValue->setText(QStringLiteral("No"));
        return;
    }
    TagExistsValue->setText(QStringLiteral("Yes"));
    // The tag object gives only the number after the dot: 3 shows as "2.3".
    VersionValue->setText(QStringLiteral("2.") + QString::number(TagObject->Version()));
    SizeValue->setText(QString::number(TagObject->Size()) + QStringLiteral(" bytes"));
    // The track shows in decimal, and not at all when there is none.
    for (const ID3v2::Field& field : ID3v2::kFields)
        FieldEdit(field.slot)->ShowText(BoxText(TagObject->Text(field.slot)));
}

void TMainForm::FormClose()
{
    // Pairs with FormCreate: the handlers that read, save or remove a tag use TagObject and need
    // it to be set.
    TagObject.reset();
}

void TMainForm::SaveButtonClick()
{
    // The track box's text goes through the whole-number conversion: 1 to
    // 255, or no track.
    for (const ID3v2::Field& field : ID3v2::kFields)
        TagObject->SetText(field.slot, TagText(FieldEdit(field.slot)->text()));

    // With no file selected the path is empty, FileExists answers false, and the user gets the
    // message without WriteTag being called.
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
        // A failed removal leaves the boxes showing what they held, while a successful one empties
        // them all, the "Tag exists" box included, without reading the file again.
        return;
    }
    ClearFields();
}

void TMainForm::ClearFields()
{
    // These are plain line edits with no record of a shown text, so the base clear is enough.
    for (QLineEdit* box : {TagExistsValue, VersionValue, SizeValue})
        box->clear();
    for (const ID3v2::Field& field : ID3v2::kFields)
        FieldEdit(field.slot)->clear();
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // Runs on every close event, whether it comes from the button, Escape or the title bar;
    // resetting an already empty TagObject does nothing.
    FormClose();
    event->accept();
}
