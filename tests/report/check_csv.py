"""The CSV report read back by Python's csv module: a header, one row per
chart column with whole numbers, the quantity value / divisor, and the same
captions and labels as the text report of the same log."""
import csv
import io
import sys

from report_sample import SAMPLE, run_report, temporary_directory, write_log

HEADER = ["chart", "column", "caption", "value", "divisor", "quantity", "label"]
CHARTS = {"hours per day (1 week)": 7, "hours per day (1 year)": 12, "shutdown reasons": 2,
          "minutes per hour (1 day)": 24, "average runtime": 12, "endless day": 10,
          "endless week": 3, "endless month": 1}


def text_columns(text):
    """(chart, caption, label) of each column line of the text report."""
    rows = []
    chart = None
    for line in text.splitlines():
        if not line:
            continue
        if not line.startswith("  "):
            chart = line
            continue
        words = line.split()
        rows.append((chart, words[0], words[-1]))
    return rows


def main(program, faketime):
    with temporary_directory() as directory:
        write_log(directory, SAMPLE)
        text = run_report(program, faketime, [], directory)
        table = list(csv.reader(io.StringIO(run_report(program, faketime, ["--csv", "--list"],
                                                       directory), newline="")))
    assert table[0] == HEADER, table[0]
    rows = [dict(zip(HEADER, row)) for row in table[1:]]
    assert all(len(row) == len(HEADER) for row in table), "a row of another width"

    chart_rows = [row for row in rows if row["chart"] != "Logfile"]
    counts = {}
    for row in chart_rows:
        assert int(row["column"]) == counts.get(row["chart"], 0), row
        counts[row["chart"]] = int(row["column"]) + 1
        value, divisor, quantity = int(row["value"]), int(row["divisor"]), int(row["quantity"])
        assert divisor >= 1 and quantity == value // divisor, row
    assert counts == CHARTS, counts
    assert list(counts) == list(CHARTS), "charts out of slot order"

    assert [(row["chart"], row["caption"], row["label"]) for row in chart_rows] \
        == text_columns(text), "the CSV and the text report disagree"

    # The log lines hold spaces and dashes; the running run shows no end.
    log_rows = [row for row in rows if row["chart"] == "Logfile"]
    assert [row["column"] for row in log_rows] == ["0", "1", "2", "3"], log_rows
    assert log_rows[0]["label"] == "01.01.2000 01:00:00 - 01.01.2000 02:00:00 - 1:00:00"
    assert log_rows[3]["label"] == "10.01.2000 00:00:00 - --.--.---- --:--:-- - 12:00:00"
    assert all(row["caption"] == row["value"] == "" for row in log_rows)

    by_caption = {(row["chart"], row["caption"]): row for row in chart_rows}
    assert by_caption[("shutdown reasons", "crash")]["label"] == "1"
    assert by_caption[("shutdown reasons", "shutdown")]["label"] == "2"
    assert by_caption[("endless day", "10.01.2000")]["label"] == "12:00"
    print("csv: %d chart rows, %d log rows" % (len(chart_rows), len(log_rows)))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
