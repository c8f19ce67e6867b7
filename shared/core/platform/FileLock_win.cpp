#error "The file locks have no Windows implementation yet: write the functions listed in FileLock_win.cpp"

// lockDescriptor: LockFileEx on _get_osfhandle(fd) over the whole file, LOCKFILE_EXCLUSIVE_LOCK when
// exclusive and LOCKFILE_FAIL_IMMEDIATELY without wait; unlockDescriptor: UnlockFileEx over the same
// range. Windows locks are mandatory, so the readers that read on without the lock must then read
// through a handle that the lock does not stop (or the writers lock a range beyond the data).
//
// descriptorHasName: GetFileInformationByHandle on fd and on path opened with
// FILE_FLAG_OPEN_REPARSE_POINT; the same volume serial number and file index.
