#!/usr/bin/env bash
# What the command-line contract scripts share: their work folder, the expectation they count
# failures with, and a project that faults. Sourced after `cli` and `examples` are set.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

expect() { # name, expected exit code, expected output, actual exit code, actual output
    if [ "$4" != "$2" ] || [ "$5" != "$3" ]; then
        echo "FAIL $1: exit $4 (want $2)"
        diff <(echo "$3") <(echo "$5")
        failures=$((failures + 1))
    fi
}

# A project whose real input, converted to an integer, overflows once the input holds 3e9: the
# input block reads ADDRESS (a constant or an address).
write_overflow_project() { # folder, address
    mkdir -p "$1"
    printf '[MAIN]\r\nFC_Count=1\r\n[FUNCTION]\r\nFC0=MAIN.pou\r\n' > "$1/fault.prg"
    cat > "$1/MAIN.pou" <<POU
object TatDiagram
  FCName = 'MAIN'
  FCTypes = 0
  object MAIN_rIN1: TrIN
    Left = 0
    StrAddress = '$2'
  end
  object MAIN_FLT_TO_INT1: TFLT_TO_INT
    Left = 100
  end
  object MAIN_iOUT1: TiOUT
    Left = 200
    StrAddress = 'MD0'
  end
  object MAIN_DiagramSideLine1: TDiagramSideLine
    LinkPoints = <
      item
        Anchor = MAIN_rIN1
        AnchorIndex = 0
      end
      item
        Anchor = MAIN_FLT_TO_INT1
        AnchorIndex = 0
      end>
  end
  object MAIN_DiagramSideLine2: TDiagramSideLine
    LinkPoints = <
      item
        Anchor = MAIN_FLT_TO_INT1
        AnchorIndex = 1
      end
      item
        Anchor = MAIN_iOUT1
        AnchorIndex = 0
      end>
  end
end
POU
}
