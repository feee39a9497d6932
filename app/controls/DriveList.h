// The drive list. Linux has no drive letters: the list offers the root
// folder and the mounted volumes a user would browse (see Volumes.h), and
// always shows the one that holds the folder list's current folder.
#pragma once

#include <QComboBox>

#include <string>
#include <vector>

class TDriveList : public QComboBox {
    Q_OBJECT
public:
    TDriveList(std::vector<std::string> volumes, QWidget* parent);

    // Shows the volume that holds the folder, without raising DriveChosen.
    void ShowFolder(const std::string& folder);

    // Offers these volumes from now on, showing the one that holds the
    // folder; raises nothing.
    void SetVolumes(std::vector<std::string> volumes, const std::string& folder);
    const std::vector<std::string>& Volumes() const { return volumes_; }

signals:
    // The user has chosen a volume: its folder, for the folder list to open.
    void DriveChosen(const std::string& folder);

protected:
    // Escape while the drop-down is open closes the drop-down, before the
    // window's own Escape can close the window.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Fill();

    std::vector<std::string> volumes_;
};
