# Types a command line into an interactive zsh, presses Tab twice and prints
# what zsh shows, without its terminal escapes: the completions that the
# completion functions in FOLDER offer.
#
# Usage: zsh -f complete_in_zsh.zsh FOLDER LINE
setopt extendedglob
zmodload zsh/zpty
folder=$1 line=$2
zpty -b shell zsh -f -i
zpty -w shell "PS1='>'; fpath=(${(q)folder} \$fpath); autoload -Uz compinit;" \
  "compinit -u -D; unsetopt beep; print READY"
zpty -r shell ready '*READY*'
zpty -w -n shell "$line"$'\t\t'
sleep 1
shown=''
while zpty -r -t shell chunk; do shown+=$chunk; done
zpty -d shell
print -r -- "${${shown//$'\e'\[[0-9;?]#[a-zA-Z]/}//$'\r'/}"
