#!/usr/bin/env bash
# Sourced by the command-line tests. big_program EXAMPLES FOLDER COUNT writes FOLDER/big.prg: one
# function MAIN of COUNT unlinked blocks, six identifiers in turn, with the tables of the tank
# example beside it.
big_program() {
    local examples=$1 folder=$2 count=$3 i class
    local -a classes=(TiADD TbAND TpTimer TpPID TrADD TbFP)
    mkdir -p "$folder"
    cp "$examples"/tank/*.pdb "$folder/"
    printf '[MAIN]\r\nFC_Count=1\r\n[FUNCTION]\r\nFC0=MAIN.pou\r\n' > "$folder/big.prg"
    {
        printf "object TatDiagram\r\n  FCName = 'MAIN'\r\n  FCTypes = 0\r\n"
        for ((i = 1; i <= count; i++)); do
            class=${classes[i % 6]}
            printf '  object MAIN_%s%d: %s\r\n    Tag = %d\r\n    Top = %d\r\n  end\r\n' \
                "${class:1}" "$i" "$class" "$i" $((60 * i))
        done
        printf 'end\r\n'
    } > "$folder/MAIN.pou"
}
