// File-system operations on folders and files that pages and helpers share. The class holds no
// data; every operation is static and works only on its arguments and the file system. Paths
// are Windows-style: "/" counts as "\", and folder results end in "\".
#pragma once

#include "platform/base/CString.h"
#include "platform/base/Collections.h"
#include "platform/sys/Handles.h"

class CWnd;

class CBrowseFolder {
public:
    CBrowseFolder() = default;
    virtual ~CBrowseFolder() = default;

    // The folder chooser with the title, opening on *folder. TRUE when the user chose a folder
    // with a file-system path: *folder is then that path with one trailing backslash. FALSE on
    // cancel, *folder unchanged.
    static BOOL BrowseForFolder(CWnd* owner, CString* folder, CString title);
    // The open-file chooser for several files (filter in the "text|*.ext||" form), starting in
    // *initialFolder, titled when title is not empty. -1 on cancel, out and *initialFolder
    // unchanged. On OK the chosen paths are appended to out (not emptied first) and, when out
    // holds a path, *initialFolder becomes the parent folder of its first; returns out's size.
    static int SelectFiles(CStringArray* out, CString filter, CString* initialFolder, CString title);

    // Appends the full path of every file of the folder (and, when recursive, of its
    // sub-folders, level by level: a folder's own files before those of its sub-folders) whose
    // extension equals extension without regard to case (every file for an empty extension).
    // Linked sub-folders are not entered, so a link loop cannot make the walk endless.
    // -1 for an empty folder; otherwise the size of out (not emptied first).
    static int ListFiles(CStringArray* out, CString folder, CString extension, BOOL recursive);
    // Empties out, then lists the names (with extension) of the files of folder matching pattern.
    static int ListFileNames(CStringArray* out, CString folder, CString pattern);
    // As ListFileNames, but each file's title (name without extension).
    static int ListFileTitles(CStringArray* out, CString folder, CString pattern);
    // Empties out, then lists the names of the folder's sub-folders.
    static int ListSubfolders(CStringArray* out, CString folder);

    // Creates every missing level of a directory path. TRUE when all levels exist afterwards;
    // FALSE for an invalid path or a level that cannot be created. The first level is the root
    // together with the first folder ("C:\A", "\\server\share"); the root alone is never created.
    static BOOL CreateDirectoryPath(CString path);
    // Deletes everything below the folder (the folder stays): every file except one that is
    // hidden, system and read-only at once, and every sub-folder after emptying it. A linked
    // sub-folder is removed as a link; what it points to is left alone. FALSE as soon as a
    // sub-folder cannot be emptied or removed. A file that cannot be removed raises
    // CFileException, which ends the operation.
    static BOOL EmptyFolder(CString folder);
    // Deletes a file or folder with everything in it, silently: to the trash, or for good when
    // permanently is TRUE. Returns the shell operation's result, 0 on success.
    static int DeletePath(CString path, BOOL permanently);
    // DeletePath for each path in order; returns the number of paths.
    static int DeletePaths(CStringArray* paths, BOOL permanently);

    // A new empty file "<n>.tmp" in the temporary folder is made (and stays); returns its path
    // with the extension replaced by extension (given without the point, as "bmp").
    static CString TempFileName(CString extension);
    static CString GetModuleFolder(HMODULE module = nullptr);
    static CString GetModuleParentFolder(HMODULE module = nullptr);
    static CString GetModuleTitle(HMODULE module = nullptr);
    // The path with trailing backslashes removed, cut after its last backslash (which stays);
    // the path unchanged when it then holds no backslash.
    static CString GetParentFolder(CString path);
    // Drive and folder of the path, ending in a backslash.
    static CString GetFolder(CString path);

    // Appends every line of a text file (any of the program's text encodings) to out, without
    // line breaks; FALSE when the file cannot be opened.
    static BOOL ReadLines(CString path, CStringArray* out);
    // Opens the file for appending (creating it when missing) and closes it at once.
    static BOOL CanAppendToFile(CString path);
    // Sets or clears the read-only attribute; FALSE when the file's status cannot be read.
    // Raises CFileException when it cannot be written.
    static BOOL SetReadOnly(CString path, BOOL readOnly);
};
