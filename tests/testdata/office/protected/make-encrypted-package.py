#!/usr/bin/env python3
"""Writes password.xlsx and password.docx: packages as agile encryption stores them, a compound
file holding "EncryptionInfo" (version 4.4 with its XML descriptor) and "EncryptedPackage" (the
package's size and its cipher text). The cipher text is random bytes of the package's size: what
is tested is the recognition of the layout, not the decryption."""
import os
import struct

SECTOR = 512
FREE, END, FAT_SECTOR = 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFD

INFO_XML = (
    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\r\n'
    '<encryption xmlns="http://schemas.microsoft.com/office/2006/encryption" '
    'xmlns:p="http://schemas.microsoft.com/office/2006/keyEncryptor/password">'
    '<keyData saltSize="16" blockSize="16" keyBits="256" hashSize="64" cipherAlgorithm="AES" '
    'cipherChaining="ChainingModeCBC" hashAlgorithm="SHA512" saltValue="AAAAAAAAAAAAAAAAAAAAAA=="/>'
    '<dataIntegrity encryptedHmacKey="AAAAAAAAAAAAAAAAAAAAAA==" encryptedHmacValue="AAAAAAAAAAAAAAAAAAAAAA=="/>'
    '<keyEncryptors><keyEncryptor uri="http://schemas.microsoft.com/office/2006/keyEncryptor/password">'
    '<p:encryptedKey spinCount="100000" saltSize="16" blockSize="16" keyBits="256" hashSize="64" '
    'cipherAlgorithm="AES" cipherChaining="ChainingModeCBC" hashAlgorithm="SHA512" saltValue="AAAAAAAAAAAAAAAAAAAAAA==" '
    'encryptedVerifierHashInput="AAAAAAAAAAAAAAAAAAAAAA==" encryptedVerifierHashValue="AAAAAAAAAAAAAAAAAAAAAA==" '
    'encryptedKeyValue="AAAAAAAAAAAAAAAAAAAAAA=="/>'
    '</keyEncryptor></keyEncryptors></encryption>')


def entry(name, kind, start=END, size=0, child=FREE, right=FREE):
    raw = name.encode('utf-16-le') + b'\0\0'
    return (raw.ljust(64, b'\0') + struct.pack('<HBB', len(raw), kind, 1) + struct.pack('<III', FREE, right, child) +
            bytes(16) + bytes(4) + bytes(16) + struct.pack('<IQ', start, size))


def compound_file(info, package):
    mini = info.ljust((len(info) + 63) // 64 * 64, b'\0')
    mini_sectors = (len(mini) + SECTOR - 1) // SECTOR
    package_sectors = (len(package) + SECTOR - 1) // SECTOR
    # Sectors: 0 the allocation table, 1 the directory, 2 the small streams' table, then the
    # small streams' sectors, then the package.
    fat = [FAT_SECTOR, END, END]
    first_mini = len(fat)
    fat += [first_mini + i + 1 for i in range(mini_sectors - 1)] + [END]
    first_package = len(fat)
    fat += [first_package + i + 1 for i in range(package_sectors - 1)] + [END]
    assert len(fat) <= SECTOR // 4
    minifat = [i + 1 for i in range(len(mini) // 64 - 1)] + [END]
    directory = (entry('Root Entry', 5, first_mini, len(mini), child=1) + entry('EncryptionInfo', 2, 0, len(info), right=2) +
                 entry('EncryptedPackage', 2, first_package, len(package)) + entry('', 0))
    header = (b'\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1' + bytes(16) + struct.pack('<HHHHH', 0x3E, 3, 0xFFFE, 9, 6) + bytes(6) +
              struct.pack('<IIIIIIIII', 0, 1, 1, 0, 4096, 2, 1, END, 0) + struct.pack('<I', 0) + struct.pack('<I', FREE) * 108)
    pad = lambda b: b.ljust((len(b) + SECTOR - 1) // SECTOR * SECTOR, b'\0')
    table = lambda t: pad(b''.join(struct.pack('<I', x) for x in t) + struct.pack('<I', FREE) * (SECTOR // 4 - len(t)))
    return header + table(fat) + directory + table(minifat) + pad(mini) + pad(package)


if __name__ == '__main__':
    info = struct.pack('<HHI', 4, 4, 0x40) + INFO_XML.encode()
    for name in ('password.xlsx', 'password.docx'):
        size = 6000
        package = struct.pack('<Q', size) + os.urandom((size + 15) // 16 * 16)
        with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), name), 'wb') as f:
            f.write(compound_file(info, package))
