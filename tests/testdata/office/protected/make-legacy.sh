#!/bin/sh
# Writes password.xls and password.doc (password "qv", RC4 encryption as LibreOffice writes it):
# a Basic macro in a private LibreOffice profile makes a sheet or a text holding "protected" and
# stores it with the legacy filter and a password.
set -e
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
profile="file://$work/profile"
soffice -env:UserInstallation="$profile" --headless --terminate_after_init >/dev/null 2>&1
cat > "$work/profile/user/basic/Standard/Module1.xba" <<'XBA'
<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE script:module PUBLIC "-//OpenOffice.org//DTD OfficeDocument 1.0//EN" "module.dtd">
<script:module xmlns:script="http://openoffice.org/2000/script" script:name="Module1" script:language="StarBasic">
Sub Protect(kind As String, target As String, filterName As String)
  Dim hidden(0) As New com.sun.star.beans.PropertyValue
  hidden(0).Name = &quot;Hidden&quot;
  hidden(0).Value = True
  doc = StarDesktop.loadComponentFromURL(&quot;private:factory/&quot; &amp; kind, &quot;_blank&quot;, 0, hidden())
  If kind = &quot;scalc&quot; Then
    doc.Sheets.getByIndex(0).getCellByPosition(0, 0).setString(&quot;protected&quot;)
  Else
    doc.Text.setString(&quot;protected&quot;)
  End If
  Dim args(1) As New com.sun.star.beans.PropertyValue
  args(0).Name = &quot;FilterName&quot;
  args(0).Value = filterName
  args(1).Name = &quot;Password&quot;
  args(1).Value = &quot;qv&quot;
  doc.storeToURL(ConvertToURL(target), args())
  doc.close(True)
End Sub
</script:module>
XBA
soffice -env:UserInstallation="$profile" --headless "macro:///Standard.Module1.Protect(\"scalc\",\"$here/password.xls\",\"MS Excel 97\")"
soffice -env:UserInstallation="$profile" --headless "macro:///Standard.Module1.Protect(\"swriter\",\"$here/password.doc\",\"MS Word 97\")"
# The same kinds without a password, from a text "protected".
printf 'protected\n' > "$work/plain.csv"
printf 'protected\n' > "$work/plain.txt"
soffice -env:UserInstallation="$profile" --headless --convert-to "xls:MS Excel 97" --outdir "$here" "$work/plain.csv"
soffice -env:UserInstallation="$profile" --headless --convert-to "doc:MS Word 97" --outdir "$here" "$work/plain.txt"
