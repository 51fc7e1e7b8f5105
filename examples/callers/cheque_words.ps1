# Usage: cheque_words.ps1 DIRECTORY AMOUNT
# Writes AMOUNT to MONTO.TXT in DIRECTORY, runs talquiro there and writes the
# words of TEXTO to the output, without the CR LF that ends the line. On a
# failure it writes the status and talquiro's report on standard error and
# exits with talquiro's status. For Windows PowerShell 5.1 and PowerShell 7.
#
# Give every cheque a directory of its own: two runs in one directory would
# replace each other's files. The program run is $env:TALQUIRO if it is set
# (a full path), else talquiro from the PATH.
param(
    [Parameter(Mandatory)] [string] $Directory,
    [Parameter(Mandatory)] [string] $Amount
)
$ErrorActionPreference = 'Stop'
$tool = if ($env:TALQUIRO) { $env:TALQUIRO } else { 'talquiro' }
$folder = (Resolve-Path -LiteralPath $Directory).ProviderPath
$texto = Join-Path $folder 'TEXTO'

# The amount file: one line, ended by CR LF, in ASCII. (The > of PowerShell
# 5.1 would write UTF-16, which talquiro does not read as a number.)
[IO.File]::WriteAllText((Join-Path $folder 'MONTO.TXT'), "$Amount`r`n", [Text.Encoding]::ASCII)

# 70 means that another program holds MONTO.TXT or TEXTO. talquiro has
# already waited about a second for it; wait a moment more and try again,
# twice.
Push-Location -LiteralPath $folder
try {
    for ($attempt = 1; ; $attempt++) {
        # A TEXTO left by an earlier run must never pass for this run's words.
        # One that cannot be removed (held by another program) is replaced by
        # talquiro, or talquiro fails and says why: the status tells.
        if (Test-Path -LiteralPath $texto -PathType Leaf) {
            Remove-Item -LiteralPath $texto -Force -ErrorAction SilentlyContinue
        }
        # The report comes on standard output. Capturing it also means that
        # standard output is not the console, so talquiro never waits for a
        # key.
        $report = & $tool
        $status = $LASTEXITCODE
        if ($status -ne 70 -or $attempt -eq 3) { break }
        [Console]::Error.WriteLine('talquiro: a file is held by another program; trying again')
        Start-Sleep -Seconds 1
    }
} finally {
    Pop-Location
}

if ($status -ne 0) {
    # The report begins with a line end; its lines come as strings, the empty
    # one left out here.
    $lines = @($report | Where-Object { $_ })
    [Console]::Error.WriteLine("talquiro failed with status $status")
    $lines | ForEach-Object { [Console]::Error.WriteLine($_) }
    exit $status
}

# Status 0: TEXTO holds exactly one line, the words and CR LF. The words may
# end in a blank, which is kept.
[IO.File]::ReadAllText($texto, [Text.Encoding]::ASCII) -replace "`r`n\z", ''
exit 0
