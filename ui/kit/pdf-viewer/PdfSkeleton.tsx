import { Skeleton } from '../Skeleton';

const LINE_WIDTHS = ['96%', '88%', '92%', '74%', '95%', '83%', '90%', '68%', '94%', '86%', '91%', '77%', '89%', '60%'];

/** A page-shaped placeholder shown before the first document: a title, a subtitle and 14 lines. */
export function PdfSkeleton() {
  return (
    <div className="pdf__skeleton" aria-busy="true">
      <Skeleton w="52%" h={18} />
      <Skeleton w="34%" h={11} />
      <div className="pdf__skeleton-lines">
        {LINE_WIDTHS.map((width, i) => (
          <Skeleton key={i} w={width} h={9} />
        ))}
      </div>
    </div>
  );
}
