      *> Usage: cheque_words DIRECTORY AMOUNT
      *> Writes AMOUNT to MONTO.TXT in DIRECTORY, runs talquiro there
      *> and displays the words of TEXTO, without the CR LF that ends
      *> the line. On a failure it displays the status and talquiro's
      *> report on standard error and ends with talquiro's status.
      *>
      *> Give every cheque a directory of its own: two runs in one
      *> directory would replace each other's files. The program run is
      *> $TALQUIRO if it is set (an absolute path), else talquiro from
      *> the PATH. Built with GnuCOBOL: cobc -x cheque_words.cob
       IDENTIFICATION DIVISION.
       PROGRAM-ID. CHEQUE-WORDS.

       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT AMOUNT-FILE ASSIGN TO "MONTO.TXT"
               ORGANIZATION IS LINE SEQUENTIAL
               FILE STATUS IS FILE-STATUS.
           SELECT WORDS-FILE ASSIGN TO "TEXTO"
               ORGANIZATION IS LINE SEQUENTIAL
               FILE STATUS IS FILE-STATUS.
           SELECT REPORT-FILE ASSIGN TO "REPORT.TXT"
               ORGANIZATION IS LINE SEQUENTIAL
               FILE STATUS IS FILE-STATUS.

       DATA DIVISION.
       FILE SECTION.
       FD  AMOUNT-FILE.
       01  AMOUNT-RECORD              PIC X(80).
      *> The words are at most a few hundred characters; the length of
      *> the line read comes back in LINE-LENGTH, so that a blank that
      *> ends the words is kept.
       FD  WORDS-FILE
           RECORD IS VARYING IN SIZE FROM 1 TO 512 CHARACTERS
               DEPENDING ON LINE-LENGTH.
       01  WORDS-RECORD               PIC X(512).
       FD  REPORT-FILE
           RECORD IS VARYING IN SIZE FROM 1 TO 200 CHARACTERS
               DEPENDING ON LINE-LENGTH.
       01  REPORT-RECORD              PIC X(200).

       WORKING-STORAGE SECTION.
       01  FILE-STATUS                PIC XX.
       01  LINE-LENGTH                PIC 9(4) COMP.
       01  DIRECTORY-NAME             PIC X(256).
       01  AMOUNT-TEXT                PIC X(78).
       01  TOOL-NAME                  PIC X(256).
       01  SHELL-COMMAND               PIC X(300).
      *> 70: another program holds MONTO.TXT or TEXTO.
       01  BUSY                       PIC 9(3) VALUE 70.
       01  TRIES                      PIC 9 VALUE 3.
       01  ATTEMPT                    PIC 9.
       01  WAIT-STATUS                PIC S9(9) COMP-5.
       01  EXIT-STATUS                PIC 9(3).
       01  SIGNAL-NUMBER              PIC 9(3).
       01  NUMBER-SHOWN               PIC ZZ9.

       PROCEDURE DIVISION.
       MAIN-PROCEDURE.
           ACCEPT DIRECTORY-NAME FROM ARGUMENT-VALUE
           ACCEPT AMOUNT-TEXT FROM ARGUMENT-VALUE
           IF DIRECTORY-NAME = SPACES OR AMOUNT-TEXT = SPACES
               DISPLAY "usage: cheque_words DIRECTORY AMOUNT"
                   UPON SYSERR
               STOP RUN RETURNING 2
           END-IF
           ACCEPT TOOL-NAME FROM ENVIRONMENT "TALQUIRO"
           IF TOOL-NAME = SPACES
               MOVE "talquiro" TO TOOL-NAME
           END-IF
           CALL "CBL_CHANGE_DIR" USING DIRECTORY-NAME
           IF RETURN-CODE NOT = 0
               DISPLAY "cannot enter " FUNCTION TRIM(DIRECTORY-NAME)
                   UPON SYSERR
               STOP RUN RETURNING 2
           END-IF

      *> The amount file: one line, ended by CR LF (LINE SEQUENTIAL
      *> writes the LF).
           MOVE SPACES TO AMOUNT-RECORD
           STRING FUNCTION TRIM(AMOUNT-TEXT) X"0D" DELIMITED BY SIZE
               INTO AMOUNT-RECORD
           OPEN OUTPUT AMOUNT-FILE
           WRITE AMOUNT-RECORD
           CLOSE AMOUNT-FILE
           IF FILE-STATUS NOT = "00"
               DISPLAY "cannot write MONTO.TXT: status " FILE-STATUS
                   UPON SYSERR
               STOP RUN RETURNING 2
           END-IF

      *> The report comes on standard output: redirected to REPORT.TXT
      *> it is kept, and since standard output is then not the
      *> terminal, talquiro never waits for a key. The shell that
      *> SYSTEM starts replaces itself by talquiro (exec), so that the
      *> status is talquiro's own.
           MOVE SPACES TO SHELL-COMMAND
           STRING "exec '" FUNCTION TRIM(TOOL-NAME) "' >REPORT.TXT"
               DELIMITED BY SIZE INTO SHELL-COMMAND

           PERFORM VARYING ATTEMPT FROM 1 BY 1 UNTIL ATTEMPT > TRIES
      *> A TEXTO left by an earlier run must never pass for this
      *> run's words. One that cannot be removed is replaced by
      *> talquiro, or talquiro fails and says why: the status tells.
               CALL "CBL_DELETE_FILE" USING "TEXTO"
               CALL "SYSTEM" USING SHELL-COMMAND
               PERFORM DECODE-WAIT-STATUS
               IF SIGNAL-NUMBER NOT = 0 OR EXIT-STATUS NOT = BUSY
                   OR ATTEMPT = TRIES
                   EXIT PERFORM
               END-IF
      *> talquiro has already waited about a second; wait a moment
      *> more.
               DISPLAY "talquiro: a file is held by another program;"
                   " trying again" UPON SYSERR
               CALL "C$SLEEP" USING 1
           END-PERFORM

           IF SIGNAL-NUMBER NOT = 0
               MOVE SIGNAL-NUMBER TO NUMBER-SHOWN
               DISPLAY "talquiro was ended by signal "
                   FUNCTION TRIM(NUMBER-SHOWN) UPON SYSERR
               ADD 128 TO SIGNAL-NUMBER GIVING RETURN-CODE
               STOP RUN
           END-IF
           IF EXIT-STATUS NOT = 0
               MOVE EXIT-STATUS TO NUMBER-SHOWN
               DISPLAY "talquiro failed with status "
                   FUNCTION TRIM(NUMBER-SHOWN) UPON SYSERR
               PERFORM DISPLAY-REPORT
               MOVE EXIT-STATUS TO RETURN-CODE
               STOP RUN
           END-IF

      *> Status 0: TEXTO holds exactly one line, the words and CR LF.
      *> LINE SEQUENTIAL drops the LF, and here the CR too; a CR that
      *> is kept is dropped below.
           OPEN INPUT WORDS-FILE
           READ WORDS-FILE
           CLOSE WORDS-FILE
           IF LINE-LENGTH > 0 AND WORDS-RECORD(LINE-LENGTH:1) = X"0D"
               SUBTRACT 1 FROM LINE-LENGTH
           END-IF
           IF FILE-STATUS NOT = "00" OR LINE-LENGTH = 0
               DISPLAY "cannot read TEXTO: status " FILE-STATUS
                   UPON SYSERR
               STOP RUN RETURNING 2
           END-IF
           DISPLAY WORDS-RECORD(1:LINE-LENGTH)
           STOP RUN RETURNING 0.

      *> CALL "SYSTEM" gives back what the C library's system() returns:
      *> on Linux a wait status, not the exit status. The exit status is
      *> its second byte; a signal that ended the program is in its low
      *> seven bits. On Windows the value is the exit status itself.
       DECODE-WAIT-STATUS.
           MOVE RETURN-CODE TO WAIT-STATUS
           MOVE 0 TO SIGNAL-NUMBER
           IF WAIT-STATUS < 0
               DISPLAY "talquiro could not be started" UPON SYSERR
               STOP RUN RETURNING 127
           END-IF
           DIVIDE WAIT-STATUS BY 256 GIVING EXIT-STATUS
               REMAINDER SIGNAL-NUMBER
           IF SIGNAL-NUMBER >= 128
               SUBTRACT 128 FROM SIGNAL-NUMBER
           END-IF.

      *> The report begins with a line end; empty lines are left out.
       DISPLAY-REPORT.
           OPEN INPUT REPORT-FILE
           PERFORM UNTIL FILE-STATUS NOT = "00"
               READ REPORT-FILE
                   NOT AT END
                       IF LINE-LENGTH > 0
                           DISPLAY REPORT-RECORD(1:LINE-LENGTH)
                               UPON SYSERR
                       END-IF
               END-READ
           END-PERFORM
           CLOSE REPORT-FILE.
