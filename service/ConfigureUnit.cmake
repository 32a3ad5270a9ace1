# Writes the user unit for `program` to `output`, ExecStart quoted by systemd's rules: the path
# in double quotes with its backslashes and quotes escaped, "$" as "$$" and "%" as "%%".
function(zg_configure_service_unit template program output)
    string(REGEX REPLACE "([\\\\\"])" "\\\\\\1" quoted "${program}")
    string(REPLACE "$" "$$" quoted "${quoted}")
    string(REPLACE "%" "%%" quoted "${quoted}")
    set(ZG_SERVICE_EXEC "\"${quoted}\"")
    configure_file("${template}" "${output}" @ONLY)
endfunction()
