# bash completion for trafoc: subcommands, the options of each, their fixed values, and file
# and folder names where an option takes a file or a folder. Needs nothing but bash; installed
# as share/bash-completion/completions/trafoc, where bash-completion loads it on first use.

# The options of each command. The dialogue's are those of trafoc without a subcommand.
_trafoc_options_dialogue='--keys --keys-file --dump --dump-format --dump-dir --now --printer
    --printer-format --export --window --language --frequency --loss-number --core-table
    --wire-table --help --version'
_trafoc_options_calc='--primary --secondary --core --flux --current-density --interleave
    --design --format -o --output --picture --core-table --wire-table --frequency --loss-number
    --spice-temperature --spice-name --title --language --paper --ambient --thermal-class
    --max-temperature --mains-tolerance --help'
_trafoc_options_search='--primary --secondary --cores --flux --current-density --interleave
    --max-rise --min-efficiency --min-reserve --max-regulation --by --each --top --format -o --output
    --core-table --wire-table --frequency --loss-number --ambient --thermal-class --max-temperature
    --mains-tolerance --help'
_trafoc_options_sweep='--primary --secondary --core --vary --flux --current-density
    --interleave --format -o --output --core-table --wire-table --frequency --loss-number
    --ambient --thermal-class --max-temperature --mains-tolerance --help'
_trafoc_options_render_report='-o --output --format --paper --dpi --max-pages --help'
_trafoc_options_tables='--help'
_trafoc_subcommands='dialogue calc search sweep render-report tables'

# Options that take a value, so that the word after them is not a subcommand or a file.
_trafoc_takes_value=' --keys --keys-file --dump --dump-format --dump-dir --now --printer
    --printer-format --printer-timeout --export --language --primary --secondary --core --cores --flux
    --current-density --interleave --design --format --max-rise --min-efficiency --min-reserve
    --max-regulation --by --each --top --vary -o --output --paper --dpi --max-pages --picture --core-table
    --wire-table --frequency --loss-number --spice-temperature --spice-name --title --ambient
    --thermal-class --max-temperature --mains-tolerance '

# COMPREPLY from a word list, one word a line, for the word being completed (one word a line
# also for file names, which are never split or expanded again).
_trafoc_words() {
    mapfile -t COMPREPLY < <(compgen -W "$1" -- "$2")
}

# File or folder names (kind -f or -d) for the word being completed.
_trafoc_files() {
    compopt -o filenames 2>/dev/null
    mapfile -t COMPREPLY < <(compgen "$1" -- "$2")
}

# Completes the value of option $1 of command $2; the word so far is $3. Returns 1 when the
# option takes no value.
_trafoc_value() {
    local option=$1 command=$2 cur=$3
    case $option in
    --dump) _trafoc_words 'each' "$cur" ;;
    --dump-format) _trafoc_words $'text\nansi\npng' "$cur" ;;
    --printer-format) _trafoc_words $'raw\npdf\ntext' "$cur" ;;
    --language) _trafoc_words $'cs\nen' "$cur" ;;
    --paper) _trafoc_words $'a4\nletter' "$cur" ;;
    --by) _trafoc_words $'core\nloss\nrise\nefficiency\ncopper\nmass\ntemperature' "$cur" ;;
    --thermal-class) _trafoc_words $'A\nE\nB\nF\nH' "$cur" ;;
    --max-temperature) _trafoc_words 'none' "$cur" ;;
    --each) _trafoc_words $'core\ndesign' "$cur" ;;
    --interleave)
        if [[ $command == search ]]; then
            _trafoc_words $'yes\nno\neither' "$cur"
        else
            _trafoc_words $'yes\nno' "$cur"
        fi
        ;;
    --format)
        case $command in
        sweep) _trafoc_words $'csv\njson\nsvg\npdf\npng' "$cur" ;;
        render-report) _trafoc_words $'pdf\npng\ntext' "$cur" ;;
        search) _trafoc_words $'text\njson\ncsv\nsvg' "$cur" ;;
        *) _trafoc_words $'text\njson\nsvg\npdf\npng\nspice\nmas\nsheet' "$cur" ;;
        esac
        ;;
    --spice-temperature) _trafoc_words $'working\ncold' "$cur" ;;
    --spice-name | --title) COMPREPLY=() ;;
    --core) _trafoc_words $'auto\nsuggested' "$cur" ;;
    --current-density)
        if [[ $command == search ]]; then
            COMPREPLY=()
        else
            _trafoc_words 'recommended' "$cur"
        fi
        ;;
    --vary) _trafoc_words $'flux\ncurrent-density' "$cur" ;;
    --printer)
        # |COMMAND: a command that takes the report on its standard input.
        if [[ $cur == '|'* ]]; then
            mapfile -t COMPREPLY < <(compgen -P '|' -c -- "${cur#|}")
        else
            _trafoc_files -f "$cur"
        fi
        ;;
    --keys-file | --design | --export | -o | --output | --picture | --core-table | --wire-table)
        _trafoc_files -f "$cur"
        ;;
    --dump-dir) _trafoc_files -d "$cur" ;;
    *)
        if [[ $_trafoc_takes_value == *" $option "* ]]; then
            COMPREPLY=() # a number, a date or key text: nothing to offer
        else
            return 1
        fi
        ;;
    esac
    return 0
}

_trafoc() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=''
    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
    COMPREPLY=()

    # The subcommand: the first word after the program that is neither an option nor an
    # option's value.
    local command='' i word
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        if [[ $word == -* ]]; then
            # --vary takes two values.
            if [[ $word == --vary ]]; then
                ((i += 2))
            elif [[ $word != *=* && $_trafoc_takes_value == *" $word "* ]]; then
                ((i++))
            fi
        elif [[ $word == = ]]; then
            ((i++))
        elif [[ " $_trafoc_subcommands " == *" $word "* ]]; then
            command=$word
            break
        fi
    done

    # A value: "--opt VALUE", "--opt=VALUE" (one word or, with = as a word break, three).
    local option=''
    if [[ $cur == --*=* ]]; then
        option=${cur%%=*}
        cur=${cur#*=}
    elif [[ $cur == = ]] && ((COMP_CWORD > 1)); then
        option=$prev
        cur=''
    elif [[ $prev == = ]] && ((COMP_CWORD > 2)); then
        option=${COMP_WORDS[COMP_CWORD - 2]}
    elif [[ $prev == -* ]]; then
        option=$prev
    fi
    # The second value of --vary (the range) has nothing to offer.
    if ((COMP_CWORD > 2)) && [[ ${COMP_WORDS[COMP_CWORD - 2]} == --vary ]]; then
        return 0
    fi
    if [[ -n $option ]] && _trafoc_value "$option" "$command" "$cur"; then
        return 0
    fi

    local options
    case $command in
    '' | dialogue) options=$_trafoc_options_dialogue ;;
    calc) options=$_trafoc_options_calc ;;
    search) options=$_trafoc_options_search ;;
    sweep) options=$_trafoc_options_sweep ;;
    render-report) options=$_trafoc_options_render_report ;;
    tables) options=$_trafoc_options_tables ;;
    esac
    if [[ $cur == -* ]]; then
        _trafoc_words "$(printf '%s\n' $options)" "$cur"
    elif [[ -z $command ]]; then
        _trafoc_words "$(printf '%s\n' $_trafoc_subcommands)" "$cur"
    elif [[ $command == render-report ]]; then
        _trafoc_files -f "$cur" # the printer stream to render
    elif [[ $command == tables ]]; then
        _trafoc_words $'cores\nwires' "$cur" # the table to write
    fi
    return 0
}

complete -F _trafoc trafoc
