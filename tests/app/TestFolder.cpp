/*
 * Holds at most one temporary folder; replacing or resetting the pointer deletes the old folder
 * from the disk.
 */
#include "TestFolder.h"

bool TestFolder::Renew()
{
    dir_ = std::make_unique<QTemporaryDir>();
    return dir_->isValid();
}

void TestFolder::Remove()
{
    dir_.reset();
}
