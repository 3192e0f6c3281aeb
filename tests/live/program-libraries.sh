#!/usr/bin/env bash
# The program file needs no GTK or WebKit library, so a headless start loads neither; the live
# host comes as the module beside it, which needs both (CatalogueLiveWindow shows it loads). Nor
# does it need the PDF renderer, which the PDF view loads when it opens its first document
# (PdfDocumentTest shows pages still render), nor the HTTP library, which the first transfer loads
# (IsInternetReachable.LoadsTheHttpLibraryForItsFirstTransferAndAnswersThroughIt), nor the
# secret service, Access, zip or XML libraries, loaded by the first password lookup, the first
# import, the first zip file and the first XML (SecretStoreTest.WithoutASessionBusTheServiceIsUnavailable,
# AccessImportTest.LoadsTheAccessLibraryForTheFirstImportAndReadsThroughIt,
# ZipLibrary.LoadedWithTheFirstPackageWhichWritesAndReadsBackThroughIt,
# XmlWrapperTest.TheXmlLibraryIsLoadedWithTheFirstDocumentAndWorksThroughIt).
#   program-libraries.sh <program-dir>
set -euo pipefail
DIR=$1
fail() { echo "FAIL: $*"; exit 1; }
[ -x "$DIR/QuarvelinExe" ] || fail "no program file in $DIR"
[ -f "$DIR/qvlive.so" ] || fail "no live host module beside the program"
# ldd's output is read whole first: grep -q stops reading early, and under pipefail the writer's
# broken pipe would fail the check now and then.
program=$(ldd "$DIR/QuarvelinExe")
module=$(ldd "$DIR/qvlive.so")
if grep -Ei 'libgtk|libgdk-3|libwebkit|libjavascriptcore' <<<"$program"; then
  fail "the program file needs GTK or WebKit"
fi
if grep -Ei 'libpoppler' <<<"$program"; then
  fail "the program file needs the PDF renderer"
fi
if grep -Ei 'libcurl' <<<"$program"; then
  fail "the program file needs the HTTP library"
fi
if grep -Ei 'libsecret|libgcrypt|libmdb|libminizip|libxml2|libicu' <<<"$program"; then
  fail "the program file needs the secret service, Access, zip or XML library"
fi
grep -q 'libgtk-3' <<<"$module" || fail "the module does not bring GTK"
grep -q 'libwebkit2gtk' <<<"$module" || fail "the module does not bring WebKit"
echo "ok"
