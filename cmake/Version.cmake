# The program's version record, kept in one place. The Windows resource script
# and the Linux package files are written from these values.
set(LUMETRA_FILE_VERSION "1.0.0.1")
set(LUMETRA_PRODUCT_NAME "Lumetra")
set(LUMETRA_VERSION_TEXT "1.00.0001")
set(LUMETRA_INTERNAL_NAME "Lumetra")
set(LUMETRA_ORIGINAL_FILENAME "Lumetra.exe")
set(LUMETRA_COMPANY_DOMAIN "kestrova.example")
set(LUMETRA_MAKER_URL "http://www.kestrova.example/")
set(LUMETRA_LANGUAGE_ID "0x0409")
set(LUMETRA_CODE_PAGE "1200")
# The desktop's name for the program: the maker's domain reversed, then the
# product. Desktop entry, icons and AppStream description are filed under it.
set(LUMETRA_APP_ID "example.kestrova.Lumetra")
set(LUMETRA_MAINTAINER "Kestrova <lumetra@kestrova.example>")
