// Every HTTP exchange of the program: the internet probe, downloads into files (with progress
// and proxy authentication for the update files), the currency test of a local copy, form
// POSTs with their reply text, server folder listings and synchronisation, and file uploads.
// All calls are synchronous, for the user-interface thread; each opens and closes its own handles.
#pragma once

#include "platform/base/Collections.h"
#include "platform/base/CString.h"

// The page the internet probe opens: $QV_PROBE_URL when set, else a public home page (https).
CString GetInternetProbeUrl();
// TRUE when the probe page answers at all (any status) within 3 seconds, connect included.
// Every other transfer ends after 30 minutes at most (qv::NetTimeouts).
BOOL IsInternetReachable();

// GET into a file with a progress display; a proxy's 407 is answered once with UserName and
// PassWord of section Update of the per-user settings file. TRUE only when status 200 came and
// the whole body was written; the file is replaced only then (a failed download leaves the
// file as it was). With cancelled given, the user's cancel in the progress window stops the
// download (FALSE, *cancelled TRUE); without it a cancel only hides the window.
BOOL DownloadFile(CString url, CString localFile, BOOL* cancelled = nullptr);
// The most a settings file from the update folder ("net.txt", "Start.txt") may hold: no real one
// comes near it, and every start reads it.
constexpr ULONGLONG kMaxDownloadedSettingsBytes = ULONGLONG{1} << 20;
// As DownloadFile, for a settings file: a reply that declares or brings more than
// kMaxDownloadedSettingsBytes is refused (FALSE, the file left as it was) and the user is told.
BOOL DownloadSettingsFile(CString url, CString localFile);
// Host and port of the proxy for the scheme from the environment's proxy list. 0 found;
// -1 the setting cannot be read; -2 and -4 no proxy text; -3 no usable host and port.
// The host comes back upper-cased; the port is left as it is on every failure.
int GetProxyForScheme(CString& host, int& port, CString scheme);
// GET into a file, creating its folder; with skipWhenCurrent a current local copy is kept. With
// cancelled given, the download shows its progress (the progress display of DownloadFile) and the
// user's cancel stops it (FALSE, *cancelled TRUE); the file is replaced only once it is complete.
BOOL DownloadHttpFile(CString url, CString localFile, BOOL skipWhenCurrent, BOOL* cancelled = nullptr);
// TRUE when the local file has the remote length and is newer than the remote copy.
BOOL IsLocalFileCurrent(CString url, CString localFile);
// TRUE when a GET of the URL answers 200.
BOOL CheckHttpUrl(CString url);
// Form POST; the reply text, or empty text on any failure. succeeded (optional) tells whether
// the server answered with a 2xx status, which an empty reply cannot show.
CString PostHttpForm(CString url, CString body, BOOL* succeeded = nullptr);
// Appends the names the server lists for the folder; returns out's size.
int ListServerFiles(CStringArray& out, CString folder, CString server);
BOOL SyncServerFolder(CString folder, CString server, CString localRoot, BOOL skipWhenCurrent);
// POSTs the file to path prefix + "/Upfile.aspx" on server ("host" or "host:port").
BOOL UploadHttpFile(CString localFile, CString remoteName, CString server, CString pathPrefix);
